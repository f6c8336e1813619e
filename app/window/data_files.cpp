/*
 * Moves data between files and the grid and keeps the menu of recent files. Open and
 * OpenWithDialog first let ConfirmDiscard ask about unsaved edits; Load then reads the whole file
 * through Read before it touches the grid, so a failed or cancelled read keeps the old cells. Load
 * starts over once columns are chosen, and OfferSkipping turns a skippable error into one that
 * carries a retry. SaveAs builds the full text before it writes. Loading and saving both mark the
 * grid's undo stack clean, and ConfirmDiscard relies on that mark.
 */
#include "app/window/data_files.h"

#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUndoStack>
#include <QUrl>
#include <optional>

#include "app/files/data_file.h"
#include "app/files/data_writer.h"
#include "app/files/gis_points.h"
#include "app/files/save_file_set.h"
#include "app/window/file_dialogs.h"
#include "app/window/handler_errors.h"
#include "app/window/import_dialog.h"
#include "app/window/run_abandon.h"
#include "app/window/run_status.h"
#include "app/window/save_question.h"
#include "app/window/string_grid.h"
#include "app/window/window_settings.h"

namespace {

const QString kDataFilter = QObject::tr("Data files (*.csv *.txt *.tsv *.dat);;All files (*)");
// Opening reads GIS point layers too; saving writes text only.
const QString kOpenFilter = QObject::tr(
    "Data files (*.csv *.txt *.tsv *.dat);;"
    "GIS point layers (*.gpkg *.shp *.geojson *.json *.kml *.gml);;All files (*)");
// Enough of a file's first lines to tell its fields apart.
constexpr int32_t kPreviewRows = 8;

// Whether any cell below the titles holds text: an empty grid has nothing to lose.
bool HoldsData(const TStringCells& cells) {
  for (int32_t row = cells.FixedRows(); row < cells.RowCount(); ++row)
    for (int32_t col = 0; col < cells.ColCount(); ++col)
      if (!cells.CellRef(col, row).empty()) return true;
  return false;
}

}  // namespace

TDataFiles::TDataFiles(QWidget* window, TStringGrid* grid, TRunStatus* status,
                       TWindowSettings* settings, QMenu* recentMenu)
    : QObject(window),
      window_(window),
      grid_(grid),
      status_(status),
      settings_(settings),
      recentMenu_(recentMenu) {
  recentMenu_->setToolTipsVisible(true);  // the entries' full paths
  // Filled directly, not queued as in RefreshRecentMenu, because none of these entries can be
  // running yet.
  FillRecentMenu();
}

bool TDataFiles::ConfirmDiscard() {
  // Commits an edit still open in a cell, so that the clean test below takes it into account.
  grid_->CommitEdit();
  if (grid_->UndoStack()->isClean() || !HoldsData(grid_->CellSource())) return true;
  switch (AskToSave(window_)) {
    // Cancelling the file dialog gives false here as well, so the caller goes no further and the
    // grid is kept.
    case QMessageBox::Save: return SaveAsWithDialog();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TDataFiles::Open(const QString& path) {
  if (ConfirmDiscard()) Load(path, false);
}

std::optional<TStringCells> TDataFiles::Read(const QString& path, const TDataReadOptions& options,
                                             TSkippedLines& skipped) {
  const QString name = QFileInfo(path).fileName();
  TRunStatus::TScope reading(*status_);
  try {
    // Holds the CRS of the latest read only. Load copies it to dataCrs_ after the cells are
    // replaced, so a failed read does not change the CRS of the data in the grid.
    readCrs_.clear();
    if (!IsGisDataPath(path.toStdString()))
      return ReadDataFile(path.toStdString(), options, &skipped);
    const TGisPointsText points = ReadGisPoints(path.toStdString(), {});
    readCrs_ = QString::fromStdString(points.CrsWkt);
    // The caller's options are not used for GIS files: the decimal mark is fixed as a point, no
    // columns are chosen and bad lines are not skipped.
    return ReadDataText(points.Text, path.toStdString(), {TDecimalMark::Point, {}, false},
                        &skipped);
  } catch (const TRunAbandoned&) {
    status_->ShowText(tr("Reading %1 cancelled; the grid is kept").arg(name));
    // An empty result stands for a cancelled read alone; other failures are rethrown below once
    // the status is set.
    return std::nullopt;
  } catch (...) {
    status_->ShowText(tr("%1 not opened; the grid is kept").arg(name));
    throw;
  }
}

void TDataFiles::Load(const QString& path, bool skipBadLines) {
  const QString name = QFileInfo(path).fileName();
  TDataReadOptions options{TDecimalMark::Detect, {}, skipBadLines};
  for (const QString& column : settings_->Columns(path))
    options.Columns.push_back(column.toStdString());
  TSkippedLines skipped;
  std::optional<TStringCells> cells;
  try {
    cells = Read(path, options, skipped);
  } catch (const EDataFileError& error) {
    // Asks only while no columns are set, so a file that still fails with its chosen columns does
    // not bring up the question again.
    if (error.Fields > 0 && options.Columns.empty()) {
      // A wide file: its columns are chosen, and it is read with them.
      const QStringList columns = ChooseColumns(
          window_, PreviewDataFile(path.toStdString(), TDecimalMark::Detect, kPreviewRows), {});
      if (columns.isEmpty()) return;
      settings_->SetColumns(path, columns);
      return Load(path, skipBadLines);
    }
    if (!error.Skippable || skipBadLines) throw;
    // Returns only when its own read was cancelled, and otherwise throws. cells is then still
    // empty, and Load ends at the next test.
    OfferSkipping(path, options, error);
  }
  if (!cells) return;
  // Counted before the cells are moved away below: 11 rows with 1 fixed row give 10 points.
  const int32_t points = cells->RowCount() - cells->FixedRows();
  grid_->CommitEdit();
  grid_->ReplaceCells(std::move(*cells), name, tr("Open %1").arg(name));
  dataCrs_ = readCrs_;
  // Must follow ReplaceCells, or the clean mark would belong to the cells just replaced.
  grid_->UndoStack()->setClean();
  grid_->WidenColumnsToText();
  grid_->SelectCells(0, 1, 0, 1);
  QString opened = points == 1 ? tr("Opened %1: 1 point").arg(name)
                               : tr("Opened %1: %2 points").arg(name).arg(points);
  if (skipped.Count > 0)
    opened += tr("; skipped %1 %2: %3")
                  .arg(skipped.Count)
                  .arg(skipped.Count == 1 ? tr("line") : tr("lines"))
                  .arg(QString::fromStdString(SkippedLinesText(skipped)));
  status_->ShowText(opened);
  Remember(path);
  emit Opened(opened);
}

void TDataFiles::OfferSkipping(const QString& path, TDataReadOptions options,
                               const EDataFileError& error) {
  // Counted by reading again, skipping: a file with no good line has no offer.
  options.SkipBadLines = true;
  TSkippedLines skipped;
  try {
    if (!Read(path, options, skipped)) return;
  } catch (const EDataFileError&) {
    // Throws the error of the first read, not the one just caught, so the user sees the original
    // message without an offer.
    throw error;
  }
  const bool one = skipped.Count == 1;
  const QString lines = QString::fromStdString(SkippedLinesText(skipped));
  // The offered action goes straight to Load with skipping on, so ConfirmDiscard is not asked a
  // second time.
  throw EOfferedError(
      error.what(),
      (one ? tr("Line %1 is not a point.").arg(lines)
           : tr("%1 lines are not points: %2").arg(skipped.Count).arg(lines))
          .toStdString(),
      one ? tr("Open, skipping 1 bad line") : tr("Open, skipping %1 bad lines").arg(skipped.Count),
      [this, path] { Load(path, true); });
}

void TDataFiles::OpenWithDialog() {
  if (!ConfirmDiscard()) return;
  const QString path =
      ChooseFile(window_, {tr("Open data"), settings_->LastFolder(), kOpenFilter, false});
  if (!path.isEmpty()) Load(path, false);
}

bool TDataFiles::SaveAsWithDialog() {
  SavableText();  // refuses before the dialog asks for a name
  QString path =
      ChooseFile(window_, {tr("Save data as"), settings_->LastFolder(), kDataFilter, true});
  if (path.isEmpty()) return false;
  // A name typed without an ending gets the one Open looks for.
  if (QFileInfo(path).suffix().isEmpty()) path += ".csv";
  SaveAs(path);
  return true;
}

std::string TDataFiles::SavableText() {
  grid_->CommitEdit();
  try {
    return DataFileText(grid_->CellSource());
  } catch (const EUnsavableCell& error) {
    grid_->SelectCells(error.Col, error.Row, error.Col, error.Row);
    throw;
  }
}

void TDataFiles::SaveAs(const QString& path) {
  // Made before the file set exists, so a cell that cannot be saved stops the save before anything
  // is written.
  const std::string text = SavableText();
  TSaveFileSet files;
  files.Write(path.toStdString(), [&text](QIODevice& device) {
    return device.write(text.data(), static_cast<qint64>(text.size())) ==
           static_cast<qint64>(text.size());
  });
  files.Commit();
  grid_->SetSourceName(QFileInfo(path).fileName());
  // Reached only once Commit has returned; an exception from it leaves the grid marked as unsaved.
  grid_->UndoStack()->setClean();
  Remember(path);
}

QString TDataFiles::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  // The first local regular file wins. Folders and remote addresses are passed over, and with no
  // match the result is empty.
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) return url.toLocalFile();
  return {};
}

void TDataFiles::Remember(const QString& path) {
  settings_->AddRecentFile(path);
  RefreshRecentMenu();
}

void TDataFiles::RefreshRecentMenu() {
  // Queued: the menu's actions are remade, and one of them may be running.
  QMetaObject::invokeMethod(this, &TDataFiles::FillRecentMenu, Qt::QueuedConnection);
}

void TDataFiles::FillRecentMenu() {
  recentMenu_->clear();
  const QStringList files = settings_->RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    // A copy, since the lambdas below outlive this loop and its list.
    const QString path = files[i];
    QAction* action =
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setToolTip(path);
    connect(action, &QAction::triggered, this, [this, path] {
      RunHandler(window_, [this, path] {
        // A file that is gone leaves the list.
        if (!QFileInfo(path).isFile()) {
          settings_->RemoveRecentFile(path);
          RefreshRecentMenu();
        }
        Open(path);
      });
    });
  }
  recentMenu_->setEnabled(!files.isEmpty());
}
