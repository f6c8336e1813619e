// TWindowActions: the window's menus and the actions in them, with their
// shortcuts (shown in the menus).
//
// The actions are made here and only here; the window connects them to its
// handlers. Other features add their own actions to these menus.
//   File   Open…, Open recent, Save data as…, Quit
//   Edit   Undo, Redo, Copy, Paste, Delete, Select all
//   Plot   Create (F5, Ctrl+Return), Clear
//   Map    how the map is drawn (scale, axes, levels, colours, layers)
// Copy, Paste, Delete and Select all act on the grid; their shortcuts work
// while the grid has the focus, so the edit box keeps its own.
#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

struct TWindowActions {
  QMenu* FileMenu = nullptr;
  QMenu* RecentMenu = nullptr;  // filled by the recent-files list
  QMenu* EditMenu = nullptr;
  QMenu* PlotMenu = nullptr;
  QMenu* MapMenu = nullptr;

  QAction* Open = nullptr;
  QAction* SaveDataAs = nullptr;
  QAction* Quit = nullptr;

  QAction* Undo = nullptr;
  QAction* Redo = nullptr;
  QAction* Copy = nullptr;
  QAction* Paste = nullptr;
  QAction* Delete = nullptr;
  QAction* SelectAll = nullptr;
  QAction* InsertRows = nullptr;
  QAction* DeleteRows = nullptr;

  QAction* Create = nullptr;
  QAction* Clear = nullptr;
};

// Builds the menu bar of window; the grid actions are also added to grid so
// that their shortcuts apply there.
TWindowActions CreateWindowActions(QMainWindow* window, QWidget* grid);
