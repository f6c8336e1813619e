/*
 * Builds the menu bar from left to right and returns pointers to its menus and actions, without
 * connecting any of them to code. Actions made by NewAction alone use the default shortcut
 * context, while those made by GridAction also belong to the grid and answer only when it or a
 * child has the focus.
 */
#include "app/window/window_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction* NewAction(QMenu* menu, const QString& text, const QList<QKeySequence>& keys = {}) {
  QAction* action = menu->addAction(text);
  action->setShortcuts(keys);
  // Qt may hide shortcuts in context menus depending on the platform style; this asks for them in
  // the grid's own menu too.
  action->setShortcutVisibleInContextMenu(true);
  return action;
}

// An action on the grid: its shortcut applies while the grid (or its cell
// editor, which may claim the key first) has the focus.
QAction* GridAction(QMenu* menu, QWidget* grid, const QString& text,
                    const QList<QKeySequence>& keys) {
  QAction* action = NewAction(menu, text, keys);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // A widget shortcut is matched against the widgets the action was added to, so without this the
  // keys would not work in the grid. The order of these calls is also the order of the grid's
  // context menu.
  grid->addAction(action);
  return action;
}

}  // namespace

TWindowActions CreateWindowActions(QMainWindow* window, QWidget* grid) {
  TWindowActions a;
  // QMainWindow creates the menu bar on the first call and owns it.
  QMenuBar* bar = window->menuBar();

  a.FileMenu = bar->addMenu(QObject::tr("&File"));
  a.Open = NewAction(a.FileMenu, QObject::tr("&Open…"), {QKeySequence::Open});
  a.RecentMenu = a.FileMenu->addMenu(QObject::tr("Open &recent"));
  a.SaveDataAs = NewAction(a.FileMenu, QObject::tr("Save &data as…"),
                           {QKeySequence(QObject::tr("Ctrl+Shift+S"))});
  a.FileMenu->addSeparator();
  a.Quit = NewAction(a.FileMenu, QObject::tr("&Quit"), {QKeySequence(QObject::tr("Ctrl+Q"))});

  a.EditMenu = bar->addMenu(QObject::tr("&Edit"));
  a.Undo = NewAction(a.EditMenu, QObject::tr("&Undo"), {QKeySequence::Undo});
  a.Redo = NewAction(a.EditMenu, QObject::tr("&Redo"), {QKeySequence::Redo});
  a.EditMenu->addSeparator();
  a.Copy = GridAction(a.EditMenu, grid, QObject::tr("&Copy"), {QKeySequence::Copy});
  a.Paste = GridAction(a.EditMenu, grid, QObject::tr("&Paste"), {QKeySequence::Paste});
  a.Delete = GridAction(a.EditMenu, grid, QObject::tr("&Delete"), {QKeySequence::Delete});
  a.SelectAll = GridAction(a.EditMenu, grid, QObject::tr("Select &all"), {QKeySequence::SelectAll});
  a.EditMenu->addSeparator();
  // Ctrl and = is accepted as well, for keyboards where plus is typed with Shift on that key.
  a.InsertRows =
      GridAction(a.EditMenu, grid, QObject::tr("&Insert rows"),
                 {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  a.DeleteRows = GridAction(a.EditMenu, grid, QObject::tr("Delete ro&ws"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  // The grid's own menu holds its actions.
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);

  a.PlotMenu = bar->addMenu(QObject::tr("&Plot"));
  // Qt treats Return and the keypad's Enter as different keys, so each needs its own entry.
  a.Create = NewAction(a.PlotMenu, QObject::tr("&Create"),
                       {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                        QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  a.Clear = NewAction(a.PlotMenu, QObject::tr("C&lear"));

  // How the map is drawn: its features add their own checkable actions.
  a.MapMenu = bar->addMenu(QObject::tr("&Map"));
  return a;
}
