// The window's commands for pictures of the plotted map, and Cancel.
//
//   File ▸ Export picture…   Ctrl+E         PNG, SVG or PDF of the map and key
//   File ▸ Copy picture      Ctrl+Shift+C   the map and key on the clipboard
//   Plot ▸ Cancel run        Esc            abandons the runs under way
// The picture commands are enabled once a map has been drawn; Cancel only
// while a run computes. Files are written complete or not at all.
#pragma once

#include <QString>

class QAction;
class QWidget;
class TPlotView;
struct TWindowActions;

struct TPictureActions {
  QAction* ExportPicture = nullptr;
  QAction* CopyPicture = nullptr;
  QAction* CancelRun = nullptr;
};

// Adds the actions to the window's File and Plot menus (and to window, so
// that their shortcuts work everywhere in it).
TPictureActions AddPictureActions(TWindowActions& menus, QWidget* window);

// Asks for a file and size and writes the picture; throws on failure.
// lastPath is where the dialog starts and becomes the path chosen.
// Returns the path written, or "" when the user cancelled.
QString ExportPicture(QWidget* parent, const TPlotView& view, QString& lastPath);
void CopyPicture(const TPlotView& view);
