/*
 * Exports a small generated contour map to each supported GIS format and reads the files back
 * through GDAL. The expected values come from tracing the same map directly, so feature counts,
 * areas and lengths are compared with the tracing and not with stored numbers. Files are written
 * into a TSaveFileSet and must be committed before they can be opened by name. Further tests cover
 * format endings, CRS texts, the parts of a shapefile and an export that is refused.
 */
#include "app/files/gis_export.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/files/gis_crs.h"
#include "contours/band_polygons.h"
#include "contours/contour_lines.h"
#include "contours/fast_contours.h"
#include "mesh/fast_mesh.h"
#include "render/index_levels.h"
#include "triangulation/fast_triangulation.h"

namespace {

// A hilly 25 x 25 grid in UTM zone 33 north (metres), 7 levels.
TContourMap HillMap() {
  std::vector<TFloatPoint> points;
  std::vector<long double> values;
  TFastMesh mesh(3);
  for (int j = 0; j < 25; ++j)
    for (int i = 0; i < 25; ++i) {
      // X runs from 500000 to 500960 and Y from 4000000 to 4000960 (24 steps of 40 m).
      const TFloatPoint p{500000.0L + 40 * i, 4000000.0L + 40 * j};
      points.push_back(p);
      // Nodes, points and values are added in one order, so index n means the same place in all
      // three; the triangles made from points can then be added to the mesh unchanged.
      mesh.AddNode({p.X, p.Y, 0.0L});
      values.push_back(std::sin(i / 3.0L) * std::cos(j / 4.0L) + j / 30.0L);
    }
  for (const auto& t : FastTriangulate(points)) mesh.AddElement(t);
  return FastCreateContours(mesh, values, 7);
}

struct TDatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using TOpened = std::unique_ptr<GDALDataset, TDatasetCloser>;

// The pointer is empty when GDAL cannot open the file, so callers assert it before use.
TOpened OpenVector(const std::string& path) {
  return TOpened(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

struct FormatCase {
  // Starts with the dot: it is appended to a base name, and the suite's name generator skips its
  // first character.
  const char* ending;
  bool fields;  // DXF keeps no fields of its own
  bool crs;     // the file holds the CRS given (KML: always longitude/latitude)
};

const FormatCase kFormatCases[] = {
    {".gpkg", true, true},  {".shp", true, true},  {".geojson", true, true},
    {".dxf", false, false}, {".kml", true, false},
};

// The TEST_F tests below share this fixture but run once, without a parameter, so they must not
// call GetParam().
class GisExport : public ::testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // GDAL finds no driver for OpenVector until its drivers are registered; repeating the call for
    // each test does no harm.
    GDALAllRegister();
  }
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  // Hidden entries are listed too, so a leftover temporary file shows up.
  QStringList Entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QTemporaryDir dir_;
  const TContourMap map_ = HillMap();
  const TGisExportOptions utm_{CrsWkt("EPSG:32633"), 0};
};

TEST_P(GisExport, BandsAreValidPolygonsWithTheirFieldsAndCrs) {
  const FormatCase& c = GetParam();
  const std::string path = Path(std::string("bands") + c.ending);
  TSaveFileSet files;
  WriteBandsFile(files, path, map_, utm_);
  files.Commit();
  TOpened data = OpenVector(path);
  ASSERT_TRUE(data) << path;
  ASSERT_EQ(data->GetLayerCount(), 1);
  OGRLayer* layer = data->GetLayer(0);
  // Traced again from the same map, as the reference for counts and areas.
  const std::vector<TBandPolygon> polygons = TraceBandPolygons(map_);
  EXPECT_EQ(layer->GetFeatureCount(), static_cast<GIntBig>(polygons.size()));
  if (c.fields) {
    for (const char* field : {"band", "lower", "upper", "color"})
      EXPECT_GE(layer->GetLayerDefn()->GetFieldIndex(field), 0) << field;
  }
  const OGRSpatialReference* crs = layer->GetSpatialRef();
  if (c.crs) {
    ASSERT_NE(crs, nullptr);
    OGRSpatialReference utm;
    utm.importFromEPSG(32633);
    EXPECT_TRUE(crs->IsSame(&utm)) << c.ending;
  }
  // Every polygon valid; each band's area (in the map's units) as traced.
  std::map<int, double> area;
  int features = 0;
  for (auto& feature : *layer) {
    // Counted by reading, because a driver may answer GetFeatureCount() without going through the
    // features.
    ++features;
    const OGRGeometry* geometry = feature->GetGeometryRef();
    ASSERT_NE(geometry, nullptr);
    EXPECT_TRUE(geometry->IsValid()) << "feature " << feature->GetFID();
    if (c.fields) {
      // Band k lies between levels k - 1 and k, so 7 levels give bands 0 to 7: band 0 has no lower
      // bound and band 7 no upper one.
      const int band = feature->GetFieldAsInteger("band");
      // Open ends are null (or left out where the format has no null).
      EXPECT_EQ(!feature->IsFieldSetAndNotNull(feature->GetFieldIndex("lower")), band == 0);
      EXPECT_EQ(!feature->IsFieldSetAndNotNull(feature->GetFieldIndex("upper")),
                band == map_.LevelCount());
      EXPECT_EQ(std::string(feature->GetFieldAsString("color")).size(), 7u);
      // KML is left out here: its coordinates are degrees, so its areas cannot be compared with
      // those in square metres.
      if (c.crs) area[band] += geometry->toPolygon()->get_Area();
    }
  }
  EXPECT_EQ(features, static_cast<int>(polygons.size()));
  if (c.fields && c.crs) {
    std::map<int, double> traced;
    // get_Area() subtracts holes, so this plain sum over the rings agrees with it only if RingArea
    // gives holes the opposite sign to outer rings.
    for (const TBandPolygon& polygon : polygons)
      for (const auto& ring : polygon.Rings)
        traced[polygon.Band] += static_cast<double>(RingArea(map_.Nodes, ring));
    // A band absent from the file reads as area 0 through operator[] and fails the comparison.
    for (const auto& [band, expected] : traced) EXPECT_NEAR(area[band], expected, 1e-6) << band;
  }
}

TEST_P(GisExport, LinesAreTheLevelsWithTheirLengths) {
  const FormatCase& c = GetParam();
  const std::string path = Path(std::string("lines") + c.ending);
  TSaveFileSet files;
  // The 2 is the index step, and must match the step given to IsIndexLevel below.
  WriteLinesFile(files, path, map_, TraceContourLines(map_), {utm_.CrsWkt, 2});
  files.Commit();
  TOpened data = OpenVector(path);
  ASSERT_TRUE(data) << path;
  OGRLayer* layer = data->GetLayer(0);
  const std::vector<TContourLine> lines = TraceContourLines(map_);
  EXPECT_EQ(layer->GetFeatureCount(), static_cast<GIntBig>(lines.size()));
  // Lengths by level, a level found by its nearest (shapefiles round reals).
  std::map<int32_t, double> length;
  auto levelOf = [&](double level) {
    int32_t nearest = 0;
    // Level 0 is the starting candidate; the strict comparison keeps the lower index on a tie.
    for (int32_t k = 1; k < map_.LevelCount(); ++k)
      if (std::fabs(level - static_cast<double>(map_.Levels[k])) <
          std::fabs(level - static_cast<double>(map_.Levels[nearest])))
        nearest = k;
    return nearest;
  };
  for (auto& feature : *layer) {
    const OGRGeometry* geometry = feature->GetGeometryRef();
    ASSERT_NE(geometry, nullptr);
    // wkbFlatten drops the Z and M flags, so a line stored with heights passes as well.
    ASSERT_EQ(wkbFlatten(geometry->getGeometryType()), wkbLineString);
    if (c.fields) {
      const int index = feature->GetFieldAsInteger("index");
      const int32_t level = levelOf(feature->GetFieldAsDouble("level"));
      EXPECT_EQ(index, IsIndexLevel(level, 2, 0) ? 1 : 0);
      if (c.crs) length[level] += geometry->toLineString()->get_Length();
    }
  }
  if (c.fields && c.crs) {
    std::map<int32_t, double> traced;
    for (const TContourLine& line : lines) {
      // A closed line does not repeat its first node. With 4 nodes, count is 5 and i = 4 joins
      // node 3 to node 4 % 4 = 0; an open line of 4 nodes stops after 3 segments.
      const size_t count = line.Nodes.size() + (line.Closed ? 1 : 0);
      for (size_t i = 1; i < count; ++i) {
        const TNode& a = map_.Nodes[line.Nodes[i - 1]];
        const TNode& b = map_.Nodes[line.Nodes[i % line.Nodes.size()]];
        traced[line.Level] += static_cast<double>(std::hypot(a.X - b.X, a.Y - b.Y));
      }
    }
    // Without this, a level found only in the file would go unnoticed, as the loop visits the
    // traced levels alone.
    ASSERT_EQ(length.size(), traced.size());
    for (const auto& [level, expected] : traced)
      EXPECT_NEAR(length[level], expected, 1e-6) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, GisExport, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& param) {
                           // Test names may not hold a dot, so ".gpkg" becomes "gpkg".
                           return std::string(param.param.ending + 1);
                         });

TEST(GisExportFormats, EndingsChooseTheFormatAndOthersAreRefused) {
  EXPECT_EQ(GisFormatOf("a/b.GPKG"), TGisFormat::GeoPackage);
  EXPECT_EQ(GisFormatOf("x.shp"), TGisFormat::Shapefile);
  EXPECT_EQ(GisFormatOf("x.GeoJSON"), TGisFormat::GeoJson);
  EXPECT_EQ(GisFormatOf("x.dxf"), TGisFormat::Dxf);
  EXPECT_EQ(GisFormatOf("x.kml"), TGisFormat::Kml);
  // Only the last ending counts, and a name that is nothing but an ending is refused.
  for (const char* bad : {"x.json", "x.csv", ".gpkg", "x.gpkg.bak", "x"})
    EXPECT_THROW(GisFormatOf(bad), EGisFormatError) << bad;
}

TEST(GisExportCrs, ReadsEpsgWktAndProjTextAndRefusesTheRest) {
  EXPECT_NE(CrsWkt("EPSG:4326").find("WGS 84"), std::string::npos);
  EXPECT_FALSE(CrsWkt("+proj=utm +zone=33 +datum=WGS84").empty());
  // The WKT that CrsWkt returns must itself be accepted as input, since the options carry it in
  // that form.
  EXPECT_FALSE(CrsWkt(CrsWkt("EPSG:2056")).empty());
  for (const char* bad : {"", "EPSG:0", "EPSG:999999", "nonsense", "/etc/passwd"})
    EXPECT_THROW(CrsWkt(bad), ECrsError) << bad;
}

TEST_F(GisExport, ShapefileStagesAllItsPartsAndNothingElse) {
  TSaveFileSet files;
  WriteBandsFile(files, Path("bands.shp"), map_, utm_);
  // Only final names are looked for here; staged data may exist in the folder under other names.
  EXPECT_TRUE(Entries().filter(QRegularExpression("^bands")).isEmpty());
  files.Commit();
  const QStringList entries = Entries();
  for (const char* part : {"bands.shp", "bands.shx", "bands.dbf", "bands.prj"})
    EXPECT_TRUE(entries.contains(part)) << part << " in " << entries.join(' ').toStdString();
  // Allows further parts of the shapefile, but no temporary left after the commit.
  for (const QString& entry : entries)
    EXPECT_TRUE(entry.startsWith("bands.")) << entry.toStdString();
}

TEST_F(GisExport, KmlWithoutCrsIsRefusedAndWritesNothing) {
  {
    // The inner scope destroys the set before the folder is checked, so its cleanup is part of the
    // test.
    TSaveFileSet files;
    // KML needs longitude and latitude, which cannot be worked out from map coordinates without a
    // CRS.
    EXPECT_THROW(WriteBandsFile(files, Path("bands.kml"), map_, {}), std::invalid_argument);
  }
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(GisExport, WithoutIndexEveryLinesHaveNoIndexField) {
  TSaveFileSet files;
  WriteLinesFile(files, Path("lines.gpkg"), map_, TraceContourLines(map_), {});
  files.Commit();
  TOpened data = OpenVector(Path("lines.gpkg"));
  ASSERT_TRUE(data);
  // GetFieldIndex gives -1 for a field that does not exist.
  EXPECT_LT(data->GetLayer(0)->GetLayerDefn()->GetFieldIndex("index"), 0);
}

}  // namespace
