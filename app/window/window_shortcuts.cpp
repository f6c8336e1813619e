/*
 * Installs an event filter that stops a control from claiming keys belonging to enabled menu
 * actions. The menus are searched at each key press, so actions added later count too.
 */
#include "app/window/window_shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

class TShortcutKeeper : public QObject {
 public:
  // The control is the parent and deletes the filter with itself.
  TShortcutKeeper(QWidget* control, const QList<QMenu*>& menus) : QObject(control), menus_(menus) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    // Left unaccepted and not passed on: the shortcut map takes the key.
    return IsMenuKey(key);
  }

 private:
  bool IsMenuKey(const QKeySequence& key) const {
    QList<QMenu*> pending = menus_;
    while (!pending.isEmpty()) {
      const QMenu* menu = pending.takeLast();
      for (QAction* action : menu->actions()) {
        if (action->menu()) pending.append(action->menu());
        // A disabled action does not match, so its key stays with the control.
        if (action->isEnabled() && action->shortcuts().contains(key)) return true;
      }
    }
    return false;
  }

  // Not owned, and dereferenced on key presses: the menus must stay alive while the control can
  // receive keys.
  QList<QMenu*> menus_;
};

}  // namespace

void KeepWindowShortcuts(QWidget* control, const QList<QMenu*>& menus) {
  control->installEventFilter(new TShortcutKeeper(control, menus));
}
