// File ▸ Export contours… through the real window, offscreen: the dialog is
// replaced by an answer, as a user would give it. Also a GIS point layer
// opened into the grid, whose CRS prefills the dialog.
#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "app/window/contour_export.h"
#include "app/window/data_files.h"
#include "app/window/handler_errors.h"
#include "app/window/main_window.h"
#include "app/window/string_grid.h"
#include "platform/message_pump.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  // Ends the application after the last test, while the program is still running normally, not
  // during static destruction.
  void TearDown() override { app_.reset(); }

 private:
  // QApplication keeps referring to argc and argv, so they are members that live as long as app_.
  // name_ comes before argv_, which points into it and ends with a null as main's does.
  int argc_ = 1;
  char name_[24] = "contour_export_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Runs before main, so the environment is registered when the tests start. GoogleTest owns and
// deletes the object; the variable only gives the call a place.
[[maybe_unused]] ::testing::Environment* const gApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Closing is what completes a written file, so a TOpened must go out of scope before its file is
// opened again.
struct TDatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using TOpened = std::unique_ptr<GDALDataset, TDatasetCloser>;

class ContourExport : public ::testing::Test {
 protected:
  ContourExport() {
    GDALAllRegister();
    // Both replacements capture this, so the destructor has to put the previous ones back before
    // the fixture disappears.
    previousReporter_ = SetErrorReporter(
        [this](QWidget*, const QString& m, const QString&) { messages.push_back(m); });
    previousRequester_ =
        SetContourExportRequester([this](QWidget*, const TContourExportRequest& start) {
          // start is what the dialog would have shown. answer is read at the time of the call, so
          // one test can change it between exports.
          asked.push_back(start);
          return std::optional<TContourExportRequest>(answer);
        });
    form.show();
  }
  ~ContourExport() override {
    SetErrorReporter(previousReporter_);
    SetContourExportRequester(previousRequester_);
    platform::SetMessagePump(nullptr);
  }
  QString Path(const char* name) const { return dir.filePath(name); }

  // Nine points in UTM zone 33 north, a peak in the middle, as a GeoPackage.
  void WritePeakLayer(const QString& path) const {
    GDALDriver* gpkg = GetGDALDriverManager()->GetDriverByName("GPKG");
    // Zero width, height and bands with an unknown type is how GDAL creates a dataset for vector
    // layers.
    TOpened data(gpkg->Create(path.toStdString().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_TRUE(data);
    OGRSpatialReference crs;
    crs.importFromEPSG(32633);
    OGRLayer* layer = data->CreateLayer("peak", &crs, wkbPoint25D, nullptr);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        OGRFeature feature(layer->GetLayerDefn());
        // Only i = j = 1 gets Z 500, at (500100, 4000100). It is the fifth feature written, hence
        // grid row 5 below the heading row.
        OGRPoint point(500000 + 100 * i, 4000000 + 100 * j, i == 1 && j == 1 ? 500 : 0);
        // SetGeometry copies the point, so the local one may go at the end of the pass.
        feature.SetGeometry(&point);
        ASSERT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
      }
  }

  QTemporaryDir dir;
  TfrmPlotContours form;
  std::vector<QString> messages;
  std::vector<TContourExportRequest> asked;
  TContourExportRequest answer;

 private:
  ErrorReporter previousReporter_;
  ContourExportRequester previousRequester_;
};

TEST_F(ContourExport, WritesTheBandsOrLinesOfTheMapOnScreen) {
  EXPECT_FALSE(form.ExportContoursAction->isEnabled());  // nothing drawn yet
  form.bCreateContours->click();
  ASSERT_TRUE(form.ExportContoursAction->isEnabled());

  // Bands go first, so the second request can be checked for the bands' path.
  for (const bool lines : {false, true}) {
    answer = {Path(lines ? "lines.geojson" : "bands.gpkg"), lines, "EPSG:32633"};
    form.ExportContoursAction->trigger();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    TOpened data(GDALDataset::Open(answer.Path.toStdString().c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(data);
    OGRLayer* layer = data->GetLayer(0);
    // The default points at 9 levels: 10 nested bands, or 9 closed lines.
    EXPECT_EQ(layer->GetFeatureCount(), lines ? 9 : 10);
    ASSERT_NE(layer->GetSpatialRef(), nullptr);
    EXPECT_STREQ(layer->GetSpatialRef()->GetAuthorityCode(nullptr), "32633");
  }
  // The next export starts from the last answer.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].Path, Path("bands.gpkg"));
}

TEST_F(ContourExport, BadNamesAndCrsAreReportedAndWriteNothing) {
  form.bCreateContours->click();
  // The cases are a .txt ending, a CRS text that names nothing, and a .kml with the CRS left
  // empty. Each must give exactly one message and leave no file, so messages is emptied every time
  // round.
  for (const TContourExportRequest& bad :
       {TContourExportRequest{Path("bands.txt"), false, ""},
        TContourExportRequest{Path("bands.gpkg"), false, "no such crs"},
        TContourExportRequest{Path("bands.kml"), false, ""}}) {
    messages.clear();
    answer = bad;
    form.ExportContoursAction->trigger();
    EXPECT_EQ(messages.size(), 1u) << bad.Path.toStdString();
    EXPECT_FALSE(QFile::exists(bad.Path));
  }
}

TEST_F(ContourExport, AnOpenedLayersCrsPrefillsTheDialog) {
  WritePeakLayer(Path("peak.gpkg"));
  form.DataFiles->Open(Path("peak.gpkg"));
  ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
  EXPECT_EQ(form.gData->CellSource().Cells(2, 5), "500");  // the middle point's Z
  form.bCreateContours->click();
  answer = {Path("bands.shp"), false, ""};
  form.ExportContoursAction->trigger();
  ASSERT_EQ(asked.size(), 1u);
  OGRSpatialReference prefilled;
  // Both sides are parsed and compared as reference systems, so the prefilled text may be written
  // in any form GDAL understands.
  ASSERT_EQ(prefilled.SetFromUserInput(asked[0].Crs.toStdString().c_str()), OGRERR_NONE);
  OGRSpatialReference utm;
  utm.importFromEPSG(32633);
  EXPECT_TRUE(prefilled.IsSame(&utm));
  EXPECT_TRUE(QFile::exists(Path("bands.shp")));
  // A shapefile keeps its attributes in a .dbf beside the .shp, so both must be there.
  EXPECT_TRUE(QFile::exists(Path("bands.dbf")));
}

}  // namespace
