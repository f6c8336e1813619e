/*
 * Builds the picture and cancel actions and carries out export and copy. An export goes from the
 * dialog through a size check to a file that is written and then committed; a copy is rendered at
 * the plot box's size and goes straight to the clipboard. Both draw from TPlotView::Source and do
 * nothing while the view has no map.
 */
#include "app/window/picture_commands.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "app/files/picture_export.h"
#include "app/files/save_file_set.h"
#include "app/window/export_dialog.h"
#include "app/window/plot_view.h"
#include "app/window/window_actions.h"
#include "render/picture_sizes.h"

namespace {

QAction* NewAction(QWidget* window, const QString& text, const QKeySequence& key) {
  auto* action = new QAction(text, window);
  action->setShortcut(key);
  action->setShortcutVisibleInContextMenu(true);
  window->addAction(action);
  return action;
}

// Complete or not at all: an old file of that name stays until the new one
// is whole.
void SavePicture(const QString& path, const TPictureSource& source) {
  const std::string name = path.toStdString();
  const TPictureFormat format = PictureFormatOf(name);
  TSaveFileSet files;
  files.Write(name, [&](QIODevice& file) {
    return WritePicture(file, source, TPictureParts::MapAndKey, format);
  });
  // Reached only when Write has returned: an exception thrown there leaves the function before the
  // commit.
  files.Commit();
}

}  // namespace

TPictureActions AddPictureActions(TWindowActions& menus, QWidget* window) {
  TPictureActions a;
  a.ExportPicture = NewAction(window, "&Export picture…", QKeySequence("Ctrl+E"));
  a.CopyPicture = NewAction(window, "Copy &picture", QKeySequence("Ctrl+Shift+C"));
  a.CancelRun = NewAction(window, "Cancel &run", QKeySequence(Qt::Key_Escape));
  // Before the separator above Quit.
  QAction* quitSeparator = nullptr;
  const QList<QAction*> fileItems = menus.FileMenu->actions();
  // The loop runs to the end, so the last separator wins. If the menu has none, the pointer stays
  // null and insertActions appends the items at the end.
  for (QAction* item : fileItems)
    if (item->isSeparator()) quitSeparator = item;
  menus.FileMenu->insertActions(quitSeparator, {a.ExportPicture, a.CopyPicture});
  menus.PlotMenu->addAction(a.CancelRun);
  a.ExportPicture->setEnabled(false);
  a.CopyPicture->setEnabled(false);
  a.CancelRun->setEnabled(false);
  return a;
}

QString ExportPicture(QWidget* parent, const TPlotView& view, QString& lastPath) {
  if (!view.HasMap()) return {};
  // This default is stored in the caller's string at once, so it stays there even when the dialog
  // is cancelled.
  if (lastPath.isEmpty()) lastPath = QDir::current().filePath("contours.png");
  const std::optional<TExportRequest> request = RequestExport(parent, lastPath, view.PlotSize());
  if (!request || request->Path.isEmpty()) return {};
  lastPath = request->Path;
  // A print resolution scales the picture: each side stays within kMaxPlotSide.
  const int64_t side = std::max(request->MapSize.width(), request->MapSize.height());
  // Adding 95 before dividing by 96 rounds up: a side of 1001 at 300 dpi gives (300300 + 95) / 96
  // = 3129, where the exact value is 3128.125. Without a resolution the side counts as it is. The
  // product is taken in 64 bits.
  const int64_t scaled = request->Dpi > 0 ? (side * request->Dpi + 95) / 96 : side;
  if (scaled > kMaxPlotSide)
    throw std::runtime_error(QString("At %1 dpi the map would be %2 pixels across, more than %3: "
                                     "choose a smaller size or resolution")
                                 .arg(request->Dpi)
                                 .arg(scaled)
                                 .arg(kMaxPlotSide)
                                 .toStdString());
  // Only running out of memory is reworded, with the size asked for; other exceptions pass through
  // unchanged.
  try {
    TPictureSource source = view.Source(request->MapSize);
    // Set on this copy of the source, so the view's own style keeps its resolution.
    source.Style.Dpi = request->Dpi;
    SavePicture(request->Path, source);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error(QString("Not enough memory for a picture of %1 × %2 pixels")
                                 .arg(request->MapSize.width())
                                 .arg(request->MapSize.height())
                                 .toStdString());
  }
  return request->Path;
}

void CopyPicture(const TPlotView& view) {
  if (!view.HasMap()) return;
  QGuiApplication::clipboard()->setImage(
      PictureImage(view.Source(view.PlotSize()), TPictureParts::MapAndKey));
}
