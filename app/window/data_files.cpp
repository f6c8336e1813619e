#include "app/window/data_files.h"

#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "app/files/data_file.h"
#include "app/files/data_writer.h"
#include "app/files/save_file_set.h"
#include "app/window/file_dialogs.h"
#include "app/window/handler_errors.h"
#include "app/window/run_abandon.h"
#include "app/window/run_status.h"
#include "app/window/string_grid.h"
#include "app/window/window_settings.h"

namespace {

const QString kDataFilter = QObject::tr("Data files (*.csv *.txt *.tsv *.dat);;All files (*)");

}  // namespace

TDataFiles::TDataFiles(QWidget* window, TStringGrid* grid, TRunStatus* status, TWindowSettings* settings,
                       QMenu* recentMenu)
    : QObject(window), window_(window), grid_(grid), status_(status), settings_(settings),
      recentMenu_(recentMenu) {
  FillRecentMenu();
}

void TDataFiles::Open(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  std::optional<TStringCells> cells;
  {
    TRunStatus::TScope reading(*status_);
    try {
      cells = ReadDataFile(path.toStdString(), TDecimalMark::Detect);
    } catch (const TRunAbandoned&) {
      status_->ShowText(tr("Reading %1 cancelled; the grid is kept").arg(name));
      return;
    } catch (...) {
      status_->ShowText(tr("%1 not opened; the grid is kept").arg(name));
      throw;
    }
  }
  const int32_t points = cells->RowCount() - cells->FixedRows();
  grid_->CommitEdit();
  grid_->ReplaceCells(std::move(*cells), name, tr("Open %1").arg(name));
  grid_->SelectCells(0, 1, 0, 1);
  status_->ShowText(points == 1 ? tr("Opened %1: 1 point").arg(name) : tr("Opened %1: %2 points").arg(name).arg(points));
  Remember(path);
}

void TDataFiles::OpenWithDialog() {
  const QString path = ChooseFile(window_, {tr("Open data"), settings_->LastFolder(), kDataFilter, false});
  if (!path.isEmpty()) Open(path);
}

void TDataFiles::SaveAsWithDialog() {
  SavableText();  // refuses before the dialog asks for a name
  const QString path = ChooseFile(window_, {tr("Save data as"), settings_->LastFolder(), kDataFilter, true});
  if (!path.isEmpty()) SaveAs(path);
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
  const std::string text = SavableText();
  TSaveFileSet files;
  files.Write(path.toStdString(), [&text](QIODevice& device) {
    return device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
  });
  files.Commit();
  grid_->SetSourceName(QFileInfo(path).fileName());
  Remember(path);
}

QString TDataFiles::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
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
    const QString path = files[i];
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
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
