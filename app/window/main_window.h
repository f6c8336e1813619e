// TfrmPlotContours: the program's one window.
//
// A main window: the menu bar on top, the status bar at the bottom, and
// between them the form, its client area: the grid of data points (X, Y,
// value) on the right, the plot and its colour key on the left, the contour
// count and the two buttons in the bar at the bottom. The form's controls are
// laid out by hand whenever the client area is resized, panel by panel in the
// order bottom bar, grid, display, so every size is exact: the bar keeps its
// height, the grid its width, the key its 111 x 271 pixels, and the plot
// takes whatever is left. The grid is 185 pixels wide until the user drags
// the invisible splitter along its left edge. The window starts with a client area of 635 x 422.
// The menus' actions live in window_actions.h; the window only connects them.
#pragma once

#include <QMainWindow>
#include <memory>

#include "app/window/contour_export.h"
#include "app/window/layer_actions.h"
#include "app/window/picture_commands.h"
#include "app/window/window_actions.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataFiles;
class TMapMenu;
class TPaintBox;
class TPlotView;
class TRunStatus;
class TSplitHandle;
class TStaleMap;
class TBlankingActions;
class TStringGrid;
class TWindowSettings;

class TfrmPlotContours : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmPlotContours(QWidget* parent = nullptr);
  ~TfrmPlotContours() override;

  // The form: the client area between the menu bar and the status bar.
  QWidget* ClientArea;
  // The controls, named as the code refers to them.
  QFrame* pDisplay;
  TPaintBox* pbContours;
  QFrame* Panel2;
  QFrame* Panel3;
  TPaintBox* pbKey;
  QFrame* pGrid;
  TStringGrid* gData;
  // Drags the border between the display and the grid.
  TSplitHandle* GridSplitter;
  QFrame* Panel1;
  QLabel* Label1;
  QLineEdit* eContours;
  QPushButton* bCreateContours;
  QPushButton* bClear;
  // The menus and their actions.
  TWindowActions Actions;
  TPictureActions PictureActions;
  QAction* ExportContoursAction;
  TLayerActions LayerActions;  // the Map menu's layers over the bands
  // The status bar's account of runs, and the last run's map behind the plot.
  TRunStatus* RunStatus;
  TPlotView* PlotView;
  // Marks the map out of date when the grid has changed since its run.
  TStaleMap* StaleMap;
  // Remembered between runs of the program.
  std::unique_ptr<TWindowSettings> Settings;
  // Map > blanking: what the next run leaves blank.
  TBlankingActions* Blanking;
  // Opening and saving the grid's data.
  TDataFiles* DataFiles;
  // How the map is drawn: the Map menu's choices.
  TMapMenu* MapMenu;

  // Fills the grid with the column titles and the five default points.
  void FormCreate();
  // "Create": one plot run from the grid and the contour count. A click
  // during a run starts a nested run, up to kMaxNestedRuns deep; a click
  // beyond that waits: one more run follows the runs under way.
  void bCreateContoursClick();
  static constexpr int kMaxNestedRuns = 3;
  // "Create" runs under way (a nested "Create" adds one).
  int RunDepth() const { return runDepth_; }
  // "Clear": empties every cell of the three columns, titles included,
  // once changed data is saved or may be dropped.
  void bClearClick();
  // Reads a data file into the grid, handling events as it goes; throws with
  // the message on error, and returns with the grid as it was when cancelled.
  void OpenDataFile(const QString& path);
  // Plots a file just opened; opened is the status bar's account of it.
  void PlotOpenedData(const QString& opened);

  // One plot run from gData and eContours onto pbContours and pbKey.
  void PlotContours();

 protected:
  // Lays out the form whenever its client area changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing during a run waits for the runs to be abandoned.
  void closeEvent(QCloseEvent* event) override;
  // A data file dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void ConnectActions();
  // The Map menu's layer items, as the settings last saved them.
  void AddLayers();
  // The style the Map menu chose, the layers over the bands included.
  TMapStyle MenuStyle() const;
  // The title: the grid's source file, if any.
  void ShowFileName(const QString& fileName);
  void AlignControls();

  void RunsStarted();
  void RunsEnded();

  int gridWidth_;  // the grid panel's width; the splitter changes it
  int gridWidthAtDrag_ = 0;
  int runDepth_ = 0;         // "Create" runs under way; a nested "Create" adds one
  bool runWaiting_ = false;  // a click came while kMaxNestedRuns runs were under way
  bool closePending_ = false;
  QString lastExportPath_;
  TContourExportRequest lastContourExport_;
};
