/*
 * Builds the checkable layer items of a menu and reports each change as a whole style. A table
 * ties each item's text to its action and its style field, so that building, checking and copying
 * run over the same list; the index contours item stands apart because it holds a count. The
 * handlers share one style, which outlives AddLayerActions through their shared pointer.
 */
#include "app/window/layer_actions.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QObject>
#include <QSignalBlocker>
#include <memory>

namespace {

constexpr int kDefaultIndexEvery = 5;

// The switches as items, in the menu's order.
struct TLayerItem {
  // Action and Field are pointers to members, applied to a particular TLayerActions or TMapStyle
  // with .* or ->*. A new plain switch needs a row here and a member in both structs.
  const char* Text;
  QAction* TLayerActions::*Action;
  bool TMapStyle::*Field;
};
constexpr TLayerItem kItems[] = {{"&Lines", &TLayerActions::Lines, &TMapStyle::Lines},
                                 {"La&bels", &TLayerActions::Labels, &TMapStyle::Labels},
                                 {"&Points", &TLayerActions::Points, &TMapStyle::Points},
                                 {"&Mesh", &TLayerActions::Mesh, &TMapStyle::Mesh},
                                 {"&Hull", &TLayerActions::Hull, &TMapStyle::Hull}};

QString IndexText(int every) {
  return every >= 2 ? QObject::tr("&Index contours every %1…").arg(every)
                    : QObject::tr("&Index contours every…");
}

}  // namespace

void CopyLayers(const TMapStyle& from, TMapStyle& to) {
  for (const TLayerItem& item : kItems) to.*item.Field = from.*item.Field;
  to.IndexEvery = from.IndexEvery;
}

TLayerActions AddLayerActions(QMenu* menu, QWidget* dialogParent, const TMapStyle& style,
                              std::function<void(const TMapStyle&)> changed) {
  TLayerActions actions;
  // The style as last shown, changed item by item.
  auto current = std::make_shared<TMapStyle>(style);
  menu->addSeparator();
  for (const TLayerItem& item : kItems) {
    QAction* action = menu->addAction(QObject::tr(item.Text));
    // The name comes from the untranslated text, so it is the same in every language: "La&bels"
    // becomes "labelsLayer".
    action->setObjectName(QString::fromLatin1(item.Text).remove('&').toLower() + "Layer");
    action->setCheckable(true);
    actions.*item.Action = action;
    QObject::connect(action, &QAction::toggled, menu,
                     [current, changed, field = item.Field](bool on) {
                       (*current).*field = on;
                       changed(*current);
                     });
    // Index lines follow the lines item.
    if (item.Field == &TMapStyle::Lines) {
      actions.IndexEvery = menu->addAction(IndexText(style.IndexEvery));
      actions.IndexEvery->setObjectName("indexEveryLayer");
      actions.IndexEvery->setCheckable(true);
    }
  }
  QAction* index = actions.IndexEvery;
  QObject::connect(index, &QAction::toggled, menu, [=](bool on) {
    // Zero means no index lines. It stays zero when the item is unchecked or the question is
    // cancelled, so cancelling also drops the check mark the click has just set. As unchecking
    // stores the zero, checking again later proposes the default count, not the last one used.
    int every = 0;
    if (on) {
      bool ok = false;
      every =
          QInputDialog::getInt(dialogParent, QObject::tr("Index contours"),
                               QObject::tr("Every how many levels a thicker line:"),
                               current->IndexEvery >= 2 ? current->IndexEvery : kDefaultIndexEvery,
                               2, kMaxIndexEvery, 1, &ok);
      if (!ok) every = 0;
    }
    current->IndexEvery = every;
    {
      // Without the blocker, taking the check mark back after a cancel would emit toggled and run
      // this handler again from within itself.
      const QSignalBlocker blocker(index);
      index->setChecked(every >= 2);
    }
    index->setText(IndexText(every));
    changed(*current);
  });
  // Checked as saved, before any call back can happen.
  for (const TLayerItem& item : kItems) {
    const QSignalBlocker blocker(actions.*item.Action);
    (actions.*item.Action)->setChecked(style.*item.Field);
  }
  // Unblocked, checking the item here would open the question for the count while the menu is
  // still being built.
  const QSignalBlocker blocker(index);
  index->setChecked(style.IndexEvery >= 2);
  return actions;
}
