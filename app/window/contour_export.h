// File ▸ Export contours…: the plotted map's band polygons or level lines as
// a GIS or CAD file (gis_export.h), the format after the name's ending.
//
// The dialog asks for the file (typed, or chosen with "Browse…"), what to
// write (bands or lines) and the CRS to write into it, prefilled with the
// CRS of the GIS file the data came from, if any. The window asks through
// ContourExportRequester; tests install one that answers as a user would.
// The file, and a shapefile's sidecars, are written complete or not at all.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "contours/boundary_lines.h"
#include "contours/contour_map.h"

class QAction;
class QLineEdit;
class QRadioButton;
struct TWindowActions;

struct TContourExportRequest {
  QString Path;
  bool Lines = false;  // the level lines instead of the band polygons
  QString Crs;         // empty: none
};

class TContourExportDialog : public QDialog {
  Q_OBJECT
 public:
  TContourExportDialog(QWidget* parent, const TContourExportRequest& start);
  TContourExportRequest Request() const;

  QLineEdit* PathEdit;
  QRadioButton* Bands;
  QRadioButton* Lines;
  QLineEdit* CrsEdit;

 private:
  void Browse();
};

using ContourExportRequester = std::function<std::optional<TContourExportRequest>(
    QWidget* parent, const TContourExportRequest& start)>;
// Installs requester (an empty one puts the dialog back); returns the previous one.
ContourExportRequester SetContourExportRequester(ContourExportRequester requester);

// Adds File ▸ Export contours… after Export picture…, disabled until a map is drawn.
QAction* AddContourExportAction(TWindowActions& menus, QWidget* window);

// Asks, starting from last (whose CRS the data's replaces when given), and
// writes the file; throws with the message on failure. Returns the path
// written, or "" when the user cancelled; last becomes the request. The
// lines are asked for only when they are to be written.
QString ExportContours(QWidget* parent, const TContourMap& map,
                       const std::function<TMapLines()>& lines, const QString& dataCrs,
                       TContourExportRequest& last);
