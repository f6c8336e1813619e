/*
 * Asks for a file, for bands or lines and for a CRS, then writes the plotted map in the format
 * chosen by the file's ending. ExportContours starts from the last request, gets the answer
 * through the replaceable function held by Requester, and checks the ending and the CRS before it
 * makes lines or writes anything. The writers fill a TSaveFileSet, which is committed last.
 * AddContourExportAction only places a disabled menu item and leaves connecting it to the caller.
 */
#include "app/window/contour_export.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>
#include <utility>

#include "app/files/gis_crs.h"
#include "app/files/gis_export.h"
#include "app/files/save_file_set.h"
#include "app/window/file_dialogs.h"
#include "app/window/window_actions.h"

namespace {

std::optional<TContourExportRequest> ShowDialog(QWidget* parent,
                                                const TContourExportRequest& start) {
  TContourExportDialog dialog(parent, start);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Request();
}

// One requester serves the whole program, made on the first call. The reference lets
// SetContourExportRequester exchange it in place.
ContourExportRequester& Requester() {
  static ContourExportRequester requester = ShowDialog;
  return requester;
}

}  // namespace

TContourExportDialog::TContourExportDialog(QWidget* parent, const TContourExportRequest& start)
    : QDialog(parent) {
  setWindowTitle("Export contours");
  PathEdit = new QLineEdit(start.Path, this);
  PathEdit->setMinimumWidth(260);
  auto* browse = new QPushButton("Browse…", this);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(PathEdit, 1);
  pathRow->addWidget(browse);
  // Both radio buttons have the dialog as parent, so Qt unchecks one when the other is checked.
  Bands = new QRadioButton("Bands, as polygons", this);
  Lines = new QRadioButton("Lines, one per level", this);
  (start.Lines ? Lines : Bands)->setChecked(true);
  auto* whatRow = new QHBoxLayout;
  whatRow->addWidget(Bands);
  whatRow->addWidget(Lines);
  CrsEdit = new QLineEdit(start.Crs, this);
  CrsEdit->setPlaceholderText("none, or EPSG:n, WKT or PROJ text");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* form = new QFormLayout(this);
  form->addRow("File:", pathRow);
  form->addRow("Write:", whatRow);
  form->addRow("CRS:", CrsEdit);
  form->addRow(buttons);
  connect(browse, &QPushButton::clicked, this, &TContourExportDialog::Browse);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TContourExportRequest TContourExportDialog::Request() const {
  return {PathEdit->text().trimmed(), Lines->isChecked(), CrsEdit->text().trimmed()};
}

void TContourExportDialog::Browse() {
  const QString path = ChooseFile(
      this, {"Export contours", PathEdit->text(),
             "GIS and CAD files (*.gpkg *.shp *.geojson *.dxf *.kml);;GeoPackage (*.gpkg);;"
             "ESRI Shapefile (*.shp);;GeoJSON (*.geojson);;DXF (*.dxf);;KML (*.kml)",
             true});
  if (!path.isEmpty()) PathEdit->setText(path);
}

ContourExportRequester SetContourExportRequester(ContourExportRequester requester) {
  return std::exchange(Requester(), requester ? std::move(requester) : ShowDialog);
}

QAction* AddContourExportAction(TWindowActions& menus, QWidget* window) {
  auto* action = new QAction("Export &contours…", window);
  // Right after Export picture…, or before the separator above Quit.
  QAction* before = nullptr;
  const QList<QAction*> items = menus.FileMenu->actions();
  for (qsizetype i = 0; i < items.size(); ++i) {
    // A match here replaces a separator found earlier: with Open, a separator, Export picture and
    // Quit, before is first the separator and ends as Quit.
    if (items[i]->text().startsWith("&Export picture") && i + 1 < items.size())
      before = items[i + 1];
    if (!before && items[i]->isSeparator()) before = items[i];
  }
  // With before still null, insertAction appends the item at the end of the menu.
  menus.FileMenu->insertAction(before, action);
  action->setEnabled(false);
  return action;
}

QString ExportContours(QWidget* parent, const TContourMap& map,
                       const std::function<TMapLines()>& lines, const QString& dataCrs,
                       TContourExportRequest& last) {
  TContourExportRequest start = last;
  // The data's CRS fills only an empty field; one kept from the last request stays.
  if (!dataCrs.isEmpty() && start.Crs.isEmpty()) start.Crs = dataCrs;
  const std::optional<TContourExportRequest> request = Requester()(parent, start);
  if (!request || request->Path.isEmpty()) return {};
  // Kept before the checks below, so after a failed export the next dialog starts from the same
  // entries.
  last = *request;
  const std::string path = request->Path.toStdString();
  TGisExportOptions options;
  try {
    // The result is dropped: the call is made so that a bad ending is refused before any work is
    // done.
    GisFormatOf(path);
    if (!request->Crs.isEmpty()) options.CrsWkt = CrsWkt(request->Crs.toStdString());
  } catch (const EGisFormatError&) {
    throw std::runtime_error(QFileInfo(request->Path).fileName().toStdString() +
                             ": the name must end in " + kGisEndings);
  }
  TSaveFileSet files;
  if (request->Lines) {
    // The lines come with a map of their own, and that one is written, not the map argument.
    const TMapLines made = lines();
    WriteLinesFile(files, path, *made.Map, *made.Lines, options);
  } else {
    WriteBandsFile(files, path, map, options);
  }
  // An exception from a writer skips this line, so a half-made set is not committed.
  files.Commit();
  return request->Path;
}
