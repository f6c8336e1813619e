#include "app/window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>
#include <algorithm>

#include "app/info/help_menu.h"
#include "app/plot/default_data.h"
#include "app/plot/plot_driver.h"
#include "app/window/blanking_actions.h"
#include "app/window/data_files.h"
#include "app/window/grid_clipboard.h"
#include "app/window/grid_rows.h"
#include "app/window/handler_errors.h"
#include "app/window/map_menu.h"
#include "app/window/paint_box.h"
#include "app/window/plot_view.h"
#include "app/window/run_abandon.h"
#include "app/window/run_errors.h"
#include "app/window/run_status.h"
#include "app/window/shown_run.h"
#include "app/window/split_handle.h"
#include "app/window/stale_map.h"
#include "app/window/string_grid.h"
#include "app/window/unread_rows.h"
#include "app/window/window_settings.h"
#include "app/window/window_shortcuts.h"
#include "render/picture_sizes.h"

namespace {

constexpr int kLeft = 122;
constexpr int kTop = 108;

constexpr int kBottomBarHeight = 38;
constexpr int kGridPanelWidth = 185;
// How narrow the grid and the display may be dragged.
constexpr int kMinGridWidth = 60;
constexpr int kMinDisplayWidth = 150;
constexpr int kBevel = 1;
// The key inside its bevel.
constexpr int kKeyColumnWidth = kKeyWidth + 2 * kBevel;
constexpr int kKeyPanelHeight = kKeyHeight + 2 * kBevel;
// The window opens with the plot box at the default plot size.
constexpr int kClientWidth = kDefaultPlotWidth + kKeyColumnWidth + kGridPanelWidth;
constexpr int kClientHeight = kDefaultPlotHeight + kBottomBarHeight;

// How long a passing note (an export, a copy) stays in the status bar.
constexpr int kNoteMilliseconds = 5000;

constexpr int kGridCols = 3;
constexpr int kGridRows = 100;

QFrame* NewPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

// The caption keeps its right edge, where the edit box follows it, and may
// take the room to its left up to the panel's edge; a face too wide even for
// that is drawn in its condensed cut rather than with squeezed letters.
void FitCaption(QLabel* label) {
  const QRect box = label->geometry();
  label->setGeometry(0, box.top(), box.right() + 1, box.height());
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = label->font();
  for (int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
    if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width()) break;
    font.setStretch(stretch);
  }
  label->setFont(font);
}

// The axes' titles: the grid's column titles, "X" and "Y" where empty.
TAxisTitles AxisTitles(const TStringGrid& grid) {
  const QString x = grid.Cells(0, 0).trimmed(), y = grid.Cells(1, 0).trimmed();
  return {x.isEmpty() ? "X" : x.toStdString(), y.isEmpty() ? "Y" : y.toStdString()};
}

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TfrmPlotContours::TfrmPlotContours(QWidget* parent)
    : QMainWindow(parent), gridWidth_(kGridPanelWidth) {
  setObjectName("frmPlotContours");
  setWindowTitle("Contour Plotting");
  // 8-point "MS Sans Serif" at 96 pixels per inch; where that face is missing
  // the font system substitutes its default sans serif face.
  QFont formFont(QStringLiteral("MS Sans Serif"));
  formFont.setPixelSize(11);
  setFont(formFont);

  ClientArea = Named(new QWidget(this), "ClientArea");
  setCentralWidget(ClientArea);
  ClientArea->installEventFilter(this);
  CreateControls();
  Actions = CreateWindowActions(this, gData);
  statusBar();  // made now, so the first size accounts for it
  RunStatus = new TRunStatus(statusBar(), this);
  PlotView = new TPlotView(pbContours, pbKey, statusBar(), this);
  PictureActions = AddPictureActions(Actions, this);
  ExportContoursAction = AddContourExportAction(Actions, this);
  AddHelpMenu(this);
  Settings = std::make_unique<TWindowSettings>();
  DataFiles = new TDataFiles(this, gData, RunStatus, Settings.get(), Actions.RecentMenu);
  StaleMap = new TStaleMap(gData->model(), pbContours, statusBar(), this);
  // The Map menu: the picture's style, then the layers, then the blanking.
  MapMenu = new TMapMenu(Actions.MapMenu, *Settings, this);
  PlotView->SetStyle(MenuStyle());
  AddLayers();
  Blanking = new TBlankingActions(Actions.MapMenu, this);
  connect(Blanking, &TBlankingActions::Changed, StaleMap, &TStaleMap::OptionsChanged);
  ConnectActions();
  setAcceptDrops(true);

  // The bars add to the window's height; the form keeps its client area.
  move(kLeft, kTop);
  resize(kClientWidth,
         kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  layout()->activate();
  Settings->RestoreGeometry(this);
  AlignControls();
  FormCreate();
}

TfrmPlotContours::~TfrmPlotContours() = default;

void TfrmPlotContours::AddLayers() {
  TMapStyle style = PlotView->Style();
  Settings->RestoreLayers(style);
  PlotView->SetStyle(style);
  LayerActions = AddLayerActions(Actions.MapMenu, this, style, [this](const TMapStyle& layers) {
    TMapStyle changed = PlotView->Style();
    CopyLayers(layers, changed);
    Settings->SaveLayers(changed);
    RunHandler(this, [this, changed] { PlotView->SetStyle(changed); });
  });
}

TMapStyle TfrmPlotContours::MenuStyle() const {
  // The Map menu's choices, with the layers the view already draws.
  TMapStyle style = StyleOf(MapMenu->Choice());
  CopyLayers(PlotView->Style(), style);
  return style;
}

void TfrmPlotContours::ConnectActions() {
  // Runs a handler the way the buttons do: an error shows its message.
  auto handle = [this](QAction* action, auto handler) {
    connect(action, &QAction::triggered, this, [this, handler] { RunHandler(this, handler); });
  };
  connect(Actions.Create, &QAction::triggered, this, [this] {
    gData->CommitEdit();  // what is being typed belongs to the run
    bCreateContours->click();
  });
  connect(Actions.Clear, &QAction::triggered, bClear, &QPushButton::click);
  connect(Actions.Quit, &QAction::triggered, this, &QWidget::close);
  connect(PictureActions.ExportPicture, &QAction::triggered, this, [this] {
    RunHandler(this, [this] {
      // The first export starts in the data's folder, named after the data.
      if (lastExportPath_.isEmpty()) {
        const QString base = QFileInfo(gData->SourceName()).completeBaseName();
        lastExportPath_ =
            QDir(Settings->LastFolder()).filePath((base.isEmpty() ? "contours" : base) + ".png");
      }
      const QString path = ExportPicture(this, *PlotView, lastExportPath_);
      if (!path.isEmpty()) statusBar()->showMessage("Exported " + path, kNoteMilliseconds);
    });
  });
  connect(ExportContoursAction, &QAction::triggered, this, [this] {
    RunHandler(this, [this] {
      if (!PlotView->HasMap()) return;
      if (lastContourExport_.Path.isEmpty()) {
        const QString base = QFileInfo(gData->SourceName()).completeBaseName();
        lastContourExport_.Path =
            QDir(Settings->LastFolder()).filePath((base.isEmpty() ? "contours" : base) + ".gpkg");
      }
      const QString path = ExportContours(
          this, *PlotView->Source(PlotView->PlotSize()).Map, [this] { return PlotView->Lines(); },
          DataFiles->DataCrs(), lastContourExport_);
      if (!path.isEmpty()) statusBar()->showMessage("Exported " + path, kNoteMilliseconds);
    });
  });
  connect(PictureActions.CopyPicture, &QAction::triggered, this, [this] {
    RunHandler(this, [this] {
      CopyPicture(*PlotView);
      statusBar()->showMessage("Copied the map and its key", kNoteMilliseconds);
    });
  });
  // New colours repaint the map on screen; new levels wait for Create.
  connect(MapMenu, &TMapMenu::ColoursChanged, this, [this] {
    RunHandler(
        this, [this] { PlotView->Recolor(MapMenu->Choice().Colormap, MapMenu->Choice().Reverse); });
  });
  connect(MapMenu, &TMapMenu::LevelsChanged, StaleMap, &TStaleMap::LevelsChanged);
  connect(MapMenu, &TMapMenu::StyleChanged, this,
          [this] { RunHandler(this, [this] { PlotView->SetStyle(MenuStyle()); }); });
  connect(PictureActions.CancelRun, &QAction::triggered, this, [] { RequestAbandonRuns(); });
  connect(RunStatus, &TRunStatus::CancelRequested, this, [] { RequestAbandonRuns(); });
  connect(RunStatus, &TRunStatus::Started, this, &TfrmPlotContours::RunsStarted);
  connect(RunStatus, &TRunStatus::Ended, this, &TfrmPlotContours::RunsEnded);

  handle(Actions.Open, [this] { DataFiles->OpenWithDialog(); });
  handle(Actions.SaveDataAs, [this] { DataFiles->SaveAsWithDialog(); });
  connect(gData, &TStringGrid::SourceNameChanged, this, &TfrmPlotContours::ShowFileName);
  connect(DataFiles, &TDataFiles::Opened, this, &TfrmPlotContours::PlotOpenedData);
  KeepWindowShortcuts(eContours, {Actions.FileMenu, Actions.PlotMenu});

  QUndoStack* undo = gData->UndoStack();
  connect(Actions.Undo, &QAction::triggered, undo, &QUndoStack::undo);
  connect(Actions.Redo, &QAction::triggered, undo, &QUndoStack::redo);
  connect(undo, &QUndoStack::canUndoChanged, Actions.Undo, &QAction::setEnabled);
  connect(undo, &QUndoStack::canRedoChanged, Actions.Redo, &QAction::setEnabled);
  Actions.Undo->setEnabled(false);
  Actions.Redo->setEnabled(false);
  handle(Actions.Copy, [this] { CopyGridSelection(*gData); });
  handle(Actions.Delete, [this] { DeleteGridSelection(*gData); });
  handle(Actions.SelectAll, [this] { gData->selectAll(); });
  handle(Actions.InsertRows, [this] { InsertGridRows(*gData); });
  handle(Actions.DeleteRows, [this] { DeleteGridRows(*gData); });
  handle(Actions.Paste, [this] {
    if (const int cut = PasteIntoGrid(*gData); cut > 0)
      statusBar()->showMessage(tr("%n pasted column(s) beyond Value left out", nullptr, cut));
  });
}

void TfrmPlotContours::ShowFileName(const QString& fileName) {
  setWindowTitle(fileName.isEmpty() ? tr("Contour Plotting")
                                    : tr("%1 — Contour Plotting").arg(fileName));
}

void TfrmPlotContours::OpenDataFile(const QString& path) { DataFiles->Open(path); }

void TfrmPlotContours::PlotOpenedData(const QString& opened) {
  // Plotted at once, so that the map on screen is always the file's; data
  // that gives no map leaves the boxes blank and says why.
  try {
    bCreateContoursClick();
    if (RunStatus->Busy()) return;  // a run under way shows its own account
    RunStatus->ShowText(StaleMap->IsStale() ? opened + tr("; not plotted") : opened);
  } catch (const std::exception& error) {
    PlotView->Clear();
    StaleMap->Cleared();
    PictureActions.ExportPicture->setEnabled(false);
    PictureActions.CopyPicture->setEnabled(false);
    ExportContoursAction->setEnabled(false);
    const QString reason = QString::fromUtf8(error.what()).section('\n', 0, 0);
    RunStatus->ShowText(opened + tr("; not plotted: %1").arg(reason));
  }
}

void TfrmPlotContours::dragEnterEvent(QDragEnterEvent* event) {
  if (!TDataFiles::DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmPlotContours::dropEvent(QDropEvent* event) {
  const QString path = TDataFiles::DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  RunHandler(this, [this, path] { DataFiles->Open(path); });
}

void TfrmPlotContours::CreateControls() {
  // Created in tab order, so the focus chain follows it from the start.
  pDisplay = NewPanel(ClientArea, "pDisplay");
  pbContours = Named(new TPaintBox(pDisplay), "pbContours");
  Panel2 = NewPanel(pDisplay, "Panel2");
  Panel3 = NewPanel(Panel2, "Panel3");
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel3->setLineWidth(kBevel);
  pbKey = Named(new TPaintBox(Panel3), "pbKey");

  pGrid = NewPanel(ClientArea, "pGrid");
  gData = Named(new TStringGrid(kGridCols, kGridRows, pGrid), "gData");

  Panel1 = NewPanel(ClientArea, "Panel1");
  Label1 = Named(new QLabel("Contours", Panel1), "Label1");
  bCreateContours = Named(new QPushButton("Create", Panel1), "bCreateContours");
  bClear = Named(new QPushButton("Clear", Panel1), "bClear");
  eContours = Named(new QLineEdit("9", Panel1), "eContours");

  GridSplitter = new TSplitHandle(ClientArea);
  connect(GridSplitter, &TSplitHandle::DragStarted, this,
          [this] { gridWidthAtDrag_ = gridWidth_; });
  connect(GridSplitter, &TSplitHandle::Dragged, this, [this](int dx) {
    const int widest = std::max(kMinGridWidth, ClientArea->width() - kMinDisplayWidth);
    gridWidth_ = std::clamp(gridWidthAtDrag_ - dx, kMinGridWidth, widest);
    AlignControls();
  });

  QWidget::setTabOrder(gData, bCreateContours);
  QWidget::setTabOrder(bCreateContours, bClear);
  QWidget::setTabOrder(bClear, eContours);

  // The bar's controls never move.
  Label1->setGeometry(8, 9, 42, 13);
  FitCaption(Label1);
  eContours->setGeometry(56, 9, 41, 21);
  bCreateContours->setGeometry(112, 8, 75, 25);
  bClear->setGeometry(200, 8, 75, 25);
  // The key column's upper panel and the key inside its bevel keep their size.
  Panel3->setGeometry(0, 0, kKeyColumnWidth, kKeyPanelHeight);
  pbKey->setGeometry(kBevel, kBevel, kKeyColumnWidth - 2 * kBevel, kKeyPanelHeight - 2 * kBevel);

  connect(bCreateContours, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { bCreateContoursClick(); }); });
  connect(bClear, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { bClearClick(); }); });
}

void TfrmPlotContours::AlignControls() {
  const int width = ClientArea->width();
  const int upperHeight = std::max(0, ClientArea->height() - kBottomBarHeight);
  const int displayWidth = std::max(0, width - gridWidth_);

  // The bottom bar takes the full width first, the grid the right edge of
  // what remains, the display the rest.
  Panel1->setGeometry(0, upperHeight, width, kBottomBarHeight);
  pGrid->setGeometry(displayWidth, 0, gridWidth_, upperHeight);
  pDisplay->setGeometry(0, 0, displayWidth, upperHeight);
  GridSplitter->setGeometry(displayWidth - TSplitHandle::kWidth, 0, TSplitHandle::kWidth,
                            upperHeight);
  GridSplitter->raise();

  gData->setGeometry(0, 0, gridWidth_, upperHeight);
  const int plotWidth = std::max(0, displayWidth - kKeyColumnWidth);
  Panel2->setGeometry(plotWidth, 0, kKeyColumnWidth, upperHeight);
  pbContours->setGeometry(0, 0, plotWidth, upperHeight);
}

bool TfrmPlotContours::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ClientArea && event->type() == QEvent::Resize) AlignControls();
  return QMainWindow::eventFilter(watched, event);
}

void TfrmPlotContours::FormCreate() {
  for (int row = 0; row < static_cast<int>(std::size(kDefaultData)); ++row)
    for (int col = 0; col < kGridCols; ++col) gData->SetCells(col, row, kDefaultData[row][col]);
}

void TfrmPlotContours::bCreateContoursClick() {
  // Each impatient click would stack a whole run on the ones under way;
  // beyond a few, the clicks only ask for one more run, made when the
  // innermost run returns.
  if (runDepth_ >= kMaxNestedRuns) {
    runWaiting_ = true;
    return;
  }
  // Counts the "Create" runs under way, for the limit above; the status bar
  // counts every run (a file being read too).
  struct CreateScope {
    int& depth;
    explicit CreateScope(int& d) : depth(d) { ++depth; }
    ~CreateScope() { --depth; }
  } createScope(runDepth_);
  TRunStatus::TScope scope(*RunStatus);
  try {
    do {
      runWaiting_ = false;
      PlotContours();
    } while (runWaiting_);
  } catch (const TRunAbandoned&) {
    // Closed or cancelled: the previous picture stays.
    runWaiting_ = false;
    if (!closePending_) RunStatus->ShowCancelled();
  } catch (const std::exception& error) {
    runWaiting_ = false;
    RunStatus->ShowFailed();
    ThrowExplainedRunError(error, *gData, eContours->text());
  }
}

void TfrmPlotContours::RunsStarted() {
  PlotView->SetRunning(true);
  PictureActions.CancelRun->setEnabled(true);
}

void TfrmPlotContours::RunsEnded() {
  // Every run has ended, so a request to abandon them has been served.
  ClearAbandonRequest();
  PlotView->SetRunning(false);
  PictureActions.CancelRun->setEnabled(false);
  // A close postponed by the runs goes ahead (queued, so that it also
  // follows a run that ended in an error).
  if (!closePending_) return;
  closePending_ = false;
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmPlotContours::PlotContours() {
  // The grid as the run reads it, before the run lets the user change it.
  QElapsedTimer clock;
  clock.start();
  const TUnreadRows unread = FindUnreadRows(gData->CellSource());
  const QSize plotPixels = pbContours->DeviceSize();  // sharp on high-density screens
  const TMapVersion version = StaleMap->Version();
  const TBandChoice bands = MapMenu->Bands();
  const TAxisTitles titles = AxisTitles(*gData);
  TPlotRun run =
      ::PlotContours(gData->CellSource(), eContours->text().toStdString(),
                     {plotPixels.width(), plotPixels.height()}, {pbKey->width(), pbKey->height()},
                     TEngine::Fast, bands, Blanking->Blanking());
  const int64_t milliseconds = clock.elapsed();
  PlotView->SetAxisTitles(titles);
  RunStatus->ShowSummary(
      ShowRun(std::move(run), bands.Levels, *PlotView, unread.Points, milliseconds),
      UnreadRowsNote(unread));
  StaleMap->Plotted(version);
  // Colours chosen while the run computed.
  const TMapChoice& now = MapMenu->Choice();
  if (now.Colormap != bands.Colormap || now.Reverse != bands.Reverse)
    PlotView->Recolor(now.Colormap, now.Reverse);
  // A passing note (an export, a paste) would hide the summary.
  statusBar()->clearMessage();
  PictureActions.ExportPicture->setEnabled(true);
  PictureActions.CopyPicture->setEnabled(true);
  ExportContoursAction->setEnabled(true);
}

void TfrmPlotContours::closeEvent(QCloseEvent* event) {
  if (RunStatus->Busy()) {
    closePending_ = true;
    RequestAbandonRuns();
    event->ignore();
    return;
  }
  // Changed data is saved or dropped on purpose; Cancel keeps the window.
  bool mayClose = false;
  RunHandler(this, [this, &mayClose] { mayClose = DataFiles->ConfirmDiscard(); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  Settings->SaveGeometry(this);
  QMainWindow::closeEvent(event);
}

void TfrmPlotContours::bClearClick() {
  if (!DataFiles->ConfirmDiscard()) return;
  // Emptied as one step that Edit > Undo takes back.
  TStringCells cleared = gData->CellSource();
  for (int col = 0; col < kGridCols; ++col) cleared.ClearCol(col);
  gData->ReplaceCells(std::move(cleared), gData->SourceName(), tr("Clear"));
}
