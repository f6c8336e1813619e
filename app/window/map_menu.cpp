/*
 * Builds the menu's actions and keeps choice_, the one state they all edit, in step with the
 * settings. A user's action writes its field in choice_, the settings are saved, and then a signal
 * tells listeners what kind of change it was. The level rule and the two texts come from dialogs
 * that return at once, so their changes are made later, in the handlers for acceptance.
 */
#include "app/window/map_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>

#include "app/window/levels_dialog.h"
#include "app/window/window_settings.h"

namespace {

// The colour maps as the menu writes them, in the enum's order.
constexpr std::array<const char*, kColormapNames.size()> kColourLabels = {
    "&Classic", "&Viridis", "C&ividis", "&Magma", "&Terrain", "&Grey", "&RdBu"};

QAction* Checkable(QMenu* menu, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setCheckable(true);
  return action;
}

}  // namespace

TMapMenu::TMapMenu(QMenu* menu, TWindowSettings& settings, QWidget* window)
    : QObject(window), settings_(settings), window_(window), choice_(settings.MapChoice()) {
  EqualScale = Checkable(menu, tr("&Equal scale"));
  Axes = Checkable(menu, tr("&Axes"));
  ColoursMenu = menu->addMenu(tr("&Colours"));
  // A QActionGroup is exclusive by default: checking one colour unchecks the others. Reverse stays
  // outside the group so that it combines with any of them.
  auto* colours = new QActionGroup(this);
  for (size_t k = 0; k < Colours.size(); ++k) {
    Colours[k] = Checkable(ColoursMenu, tr(kColourLabels[k]));
    colours->addAction(Colours[k]);
  }
  ColoursMenu->addSeparator();
  Reverse = Checkable(ColoursMenu, tr("Re&verse"));
  Levels = menu->addAction(tr("&Levels…"));
  Title = menu->addAction(tr("&Title…"));
  Units = menu->addAction(tr("&Units…"));
  ShowChoice();

  // triggered, not toggled: only the user's choices count as changes.
  connect(EqualScale, &QAction::triggered, this, [this](bool on) {
    choice_.EqualScale = on;
    Changed(&TMapMenu::StyleChanged);
  });
  connect(Axes, &QAction::triggered, this, [this](bool on) {
    choice_.Axes = on;
    Changed(&TMapMenu::StyleChanged);
  });
  for (size_t k = 0; k < Colours.size(); ++k)
    connect(Colours[k], &QAction::triggered, this, [this, k] {
      // Clicking the colour already checked still emits triggered; returning here avoids a
      // needless save and recolouring.
      if (choice_.Colormap == static_cast<TColormap>(k)) return;
      choice_.Colormap = static_cast<TColormap>(k);
      Changed(&TMapMenu::ColoursChanged);
    });
  connect(Reverse, &QAction::triggered, this, [this](bool on) {
    choice_.Reverse = on;
    Changed(&TMapMenu::ColoursChanged);
  });
  connect(Levels, &QAction::triggered, this, &TMapMenu::OpenLevelsDialog);
  connect(Title, &QAction::triggered, this,
          [this] { AskText(tr("Title"), tr("Title above the map:"), &TMapChoice::Title); });
  connect(Units, &QAction::triggered, this, [this] {
    AskText(tr("Units"), tr("Units of the values, over the key:"), &TMapChoice::Units);
  });
}

void TMapMenu::ShowChoice() {
  EqualScale->setChecked(choice_.EqualScale);
  Axes->setChecked(choice_.Axes);
  // Only the chosen colour needs checking, since the group clears the rest.
  Colours[static_cast<size_t>(choice_.Colormap)]->setChecked(true);
  Reverse->setChecked(choice_.Reverse);
}

// Saves before emitting, so a slot that reads the settings or Choice() already finds the new
// value.
void TMapMenu::Changed(void (TMapMenu::*signal)()) {
  settings_.SetMapChoice(choice_);
  (this->*signal)();
}

void TMapMenu::OpenLevelsDialog() {
  auto* dialog = new TLevelsDialog(window_, choice_.Levels);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // WA_DeleteOnClose deletes through the event loop, so the dialog still exists while this handler
  // reads its texts.
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    // The old rule must be read before choice_.Levels is overwritten, or the comparison below
    // would always find no change.
    const TLevelRule before = LevelRuleOf(choice_.Levels);
    choice_.Levels = dialog->Texts();  // kept as typed, for the next time
    settings_.SetMapChoice(choice_);
    // The texts are saved in any case, but the signal needs a different rule: with Even kept, an
    // edited List text emits nothing, while a Nice count going from 9 to 12 does.
    if (!SameLevels(before, LevelRuleOf(choice_.Levels))) emit LevelsChanged();
  });
  dialog->open();
}

void TMapMenu::AskText(const QString& title, const QString& label, QString TMapChoice::*field) {
  auto* dialog = new QInputDialog(window_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  dialog->setLabelText(label);
  dialog->setTextValue(choice_.*field);
  // Emitted only when the dialog is accepted, so cancelling leaves the field alone. The member
  // pointer lets Title and Units share this code.
  connect(dialog, &QInputDialog::textValueSelected, this, [this, field](const QString& text) {
    if (choice_.*field == text) return;
    choice_.*field = text;
    Changed(&TMapMenu::StyleChanged);
  });
  dialog->open();
}
