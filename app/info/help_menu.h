// The window's Help menu: About names the program, its version and licence,
// and the libraries it uses with theirs (about_text.h).
#pragma once

class QAction;
class QMainWindow;

// Adds Help > About to window's menu bar, as its last menu; returns the
// About action.
QAction* AddHelpMenu(QMainWindow* window);
