// Window shortcuts that a text box would otherwise take for itself.
//
// A line edit claims some keys that the window's menus use (Ctrl+E moves to
// the end of the line on some platforms): while it has the focus, the
// menus' shortcuts would do nothing. KeepWindowShortcuts lets the keys of
// the given menus' actions (their submenus' too) reach those actions from
// control; every other key stays the control's.
#pragma once

#include <QList>

class QMenu;
class QWidget;

void KeepWindowShortcuts(QWidget* control, const QList<QMenu*>& menus);
