// The command line's GIS side: point layers in, band polygons and level
// lines out, the CRS carried along, and the usage errors refused before the
// run.
#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <charconv>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"

namespace {

// What one run left behind: status is the value RunCommandLine returned, out and err the text it
// wrote to its two streams.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Runs the command line inside the test process, with string streams in place of the console. The
// arguments begin with the input file; the plugin test, which starts the real binary, has to put
// "render" in front itself.
Result Render(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

// Closing a dataset flushes what GDAL still holds, so a written layer can be relied on only after
// its TOpened has gone out of scope.
struct TDatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using TOpened = std::unique_ptr<GDALDataset, TDatasetCloser>;

struct TPoint {
  double x, y, value;
};

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// the CSV loses nothing against the layers. It adds no terminating zero, hence the string is built
// up to the returned end pointer; 32 characters hold any double in this form.
std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

class GisCommandLine : public ::testing::Test {
 protected:
  // The fixed seed gives the same points on each run of a build. Values lie from -20 up to 80: a
  // draw of 0.25 becomes 100 * 0.25 - 20 = 5.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    GDALAllRegister();
    // Scattered points in UTM metres with values that no short decimal writes.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 300; ++i)
      points_.push_back(
          {400000 + 5000 * unit(random), 5000000 + 5000 * unit(random), 100 * unit(random) - 20});
  }
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  // Names of the regular files directly in the test's directory, sorted by name. Hidden files
  // count, so a leftover temporary file shows up too; subdirectories are not listed.
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  void WriteCsv(const std::string& path) const {
    std::ofstream csv(path);
    csv << "X,Y,height\n";
    for (const TPoint& p : points_)
      csv << Shortest(p.x) << ',' << Shortest(p.y) << ',' << Shortest(p.value) << '\n';
  }

  // A point layer "wells": the value as Z (withZ) or as the field "height",
  // beside a text field; extra adds a second numeric field.
  void WriteLayer(const std::string& path, const char* driver, bool withZ, bool extra = false,
                  int epsg = 32633) const {
    GDALDriver* gdal = GetGDALDriverManager()->GetDriverByName(driver);
    ASSERT_NE(gdal, nullptr);
    // Zero width, height and bands make a dataset without raster, ready to take layers. The
    // ASSERTs here return from WriteLayer alone; the calling test goes on.
    TOpened data(gdal->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_TRUE(data);
    OGRSpatialReference crs;
    crs.importFromEPSG(epsg);
    // Keeps x as easting and y as northing, whatever axis order the EPSG definition has.
    crs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRLayer* layer = data->CreateLayer("wells", &crs, withZ ? wkbPoint25D : wkbPoint, nullptr);
    ASSERT_NE(layer, nullptr);
    OGRFieldDefn name("name", OFTString), height("height", OFTReal), depth("depth", OFTInteger);
    // The order of creation matters: the test of unclear values expects the fields listed as
    // "name, height, depth".
    layer->CreateField(&name);
    if (!withZ) layer->CreateField(&height);
    if (extra) layer->CreateField(&depth);
    for (size_t i = 0; i < points_.size(); ++i) {
      const TPoint& p = points_[i];
      OGRFeature feature(layer->GetLayerDefn());
      feature.SetField("name", ("well " + std::to_string(i)).c_str());
      if (!withZ) feature.SetField("height", p.value);
      if (extra) feature.SetField("depth", static_cast<int>(i));
      OGRPoint point(p.x, p.y);
      if (withZ) point.setZ(p.value);
      // SetGeometry stores a copy, so the point may live on the stack.
      feature.SetGeometry(&point);
      ASSERT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
  }

  // A file that cannot be opened gives an empty array, so comparing two files proves something
  // only after both runs are known to have succeeded.
  QByteArray Bytes(const std::string& path) const {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Each test gets its own fixture and thus its own directory, which is removed with its contents
  // when the fixture is destroyed.
  QTemporaryDir dir_;
  std::vector<TPoint> points_;
};

// The points reach the program once as CSV and once through each format, and the pictures must
// match byte for byte. No --value-field is given: a layer here has either Z or the single numeric
// field "height", beside a text field.
TEST_F(GisCommandLine, ALayerDrawsThePictureItsCsvDraws) {
  WriteCsv(Path("wells.csv"));
  struct Case {
    const char* file;
    const char* driver;
    bool withZ;
  } cases[] = {{"wells.gpkg", "GPKG", false},
               {"wells_z.gpkg", "GPKG", true},
               {"wells.shp", "ESRI Shapefile", false},
               {"wells.geojson", "GeoJSON", true}};
  for (const char* engine : {"fast", "reference"}) {
    const Result csv = Render({Path("wells.csv"), "--engine", engine, "--output", Path("csv.png")});
    ASSERT_EQ(csv.status, kExitSuccess) << csv.err;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " " + engine);
      // The first engine's pass writes the layer and the second reads the same file again.
      if (!QFile::exists(QString::fromStdString(Path(c.file))))
        WriteLayer(Path(c.file), c.driver, c.withZ);
      const Result gis = Render({Path(c.file), "--engine", engine, "--output", Path("gis.png")});
      ASSERT_EQ(gis.status, kExitSuccess) << gis.err;
      EXPECT_EQ(gis.err, "");
      EXPECT_EQ(Bytes(Path("gis.png")), Bytes(Path("csv.png")));
    }
  }
}

TEST_F(GisCommandLine, ExportsCarryTheLayersCrsUnlessOneIsGiven) {
  WriteLayer(Path("wells.gpkg"), "GPKG", false, false, 32633);
  // An empty string means no --crs, so the layer's own 32633 is expected. The second pass asks for
  // 32632, which differs from the layer, so an ignored option would be noticed.
  for (const auto& [crs, epsg] : {std::pair<std::string, int>{"", 32633}, {"EPSG:32632", 32632}}) {
    std::vector<std::string> args = {Path("wells.gpkg"), "--export-bands", Path("bands.gpkg"),
                                     "--export-lines", Path("lines.geojson")};
    if (!crs.empty()) args.insert(args.end(), {"--crs", crs});
    const Result result = Render(args);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    for (const char* name : {"bands.gpkg", "lines.geojson"}) {
      // The dataset closes at the end of each iteration, before the next pass exports to the same
      // names again.
      TOpened data(GDALDataset::Open(Path(name).c_str(), GDAL_OF_VECTOR));
      ASSERT_TRUE(data) << name;
      OGRLayer* layer = data->GetLayer(0);
      EXPECT_GT(layer->GetFeatureCount(), 0);
      OGRSpatialReference expected;
      expected.importFromEPSG(epsg);
      ASSERT_NE(layer->GetSpatialRef(), nullptr);
      EXPECT_TRUE(layer->GetSpatialRef()->IsSame(&expected)) << name << " " << epsg;
    }
  }
  // KML takes the layer's CRS to reproject from.
  const Result kml = Render({Path("wells.gpkg"), "--export-bands", Path("bands.kml")});
  ASSERT_EQ(kml.status, kExitSuccess) << kml.err;
  TOpened data(GDALDataset::Open(Path("bands.kml").c_str(), GDAL_OF_VECTOR));
  ASSERT_TRUE(data);
  // KML holds longitude and latitude. Zone 33 is centred on 15 degrees east at x = 500000, so x =
  // 400000 lies 100 km west of it, near 13.7 degrees at this latitude, and y = 5000000 is just
  // above 45 degrees north. Coordinates left in metres, or swapped axes, would break the upper
  // bound on X.
  OGREnvelope extent;
  ASSERT_EQ(data->GetLayer(0)->GetExtent(&extent), OGRERR_NONE);
  EXPECT_GT(extent.MinX, 12.0);  // UTM 33 north around 400 km east: 13 degrees east
  EXPECT_LT(extent.MaxX, 16.0);
  EXPECT_GT(extent.MinY, 45.0);
}

// Each case adds one mistake to a run that is otherwise complete. KML is refused here because the
// CSV brings no CRS to reproject from, while the same export from a layer succeeds in the test
// above. The message must name the offending text.
TEST_F(GisCommandLine, UsageErrorsAreRefusedBeforeTheRun) {
  WriteCsv(Path("wells.csv"));
  struct Case {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--export-bands", Path("bands.gml")}, "bands.gml"},
      {{"--export-lines", Path("lines.txt")}, "lines.txt"},
      {{"--export-bands", Path("bands.gpkg"), "--crs", "EPSG:999999"}, "EPSG:999999"},
      {{"--export-bands", Path("bands.gpkg"), "--crs", "not a crs"}, "not a crs"},
      {{"--export-bands", Path("bands.kml")}, "bands.kml"},
      {{"--export-bands", Path("bands.gpkg"), "--layer", "wells"}, "--layer"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {Path("wells.csv"), "--output", Path("map.png")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Render(args);
    EXPECT_EQ(result.status, kExitUsage) << c.named;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    // The valid --output must not have been written either.
    EXPECT_EQ(Files(), QStringList{"wells.csv"}) << c.named;
  }
}

// With both "height" and "depth" numeric there is no single candidate, so the run must ask for
// --value-field and list the fields. These cases end in kExitFailure, not in kExitUsage as bad
// options do.
TEST_F(GisCommandLine, ALayerWithoutAClearValueNamesItsFields) {
  WriteLayer(Path("wells.gpkg"), "GPKG", false, true);
  const Result unclear = Render({Path("wells.gpkg"), "--output", Path("map.png")});
  EXPECT_EQ(unclear.status, kExitFailure);
  EXPECT_NE(unclear.err.find("--value-field"), std::string::npos) << unclear.err;
  EXPECT_NE(unclear.err.find("name, height, depth"), std::string::npos) << unclear.err;
  const Result wrongLayer =
      Render({Path("wells.gpkg"), "--layer", "roads", "--output", Path("map.png")});
  EXPECT_EQ(wrongLayer.status, kExitFailure);
  EXPECT_NE(wrongLayer.err.find("roads"), std::string::npos) << wrongLayer.err;
  const Result text =
      Render({Path("wells.gpkg"), "--value-field", "name", "--output", Path("map.png")});
  EXPECT_EQ(text.status, kExitFailure);
  // Checked before the last run, since that one succeeds and writes map.png.
  EXPECT_EQ(Files(), QStringList{"wells.gpkg"});
  const Result chosen =
      Render({Path("wells.gpkg"), "--value-field", "depth", "--output", Path("map.png")});
  EXPECT_EQ(chosen.status, kExitSuccess) << chosen.err;
}

// The picture's own path is fine and only the export's directory does not exist, yet the picture
// must not be left behind.
TEST_F(GisCommandLine, ExportsAppearWithThePicturesOrNotAtAll) {
  WriteCsv(Path("wells.csv"));
  const Result result = Render({Path("wells.csv"), "--output", Path("map.png"), "--export-bands",
                                Path("missing/bands.shp")});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(Files(), QStringList{"wells.csv"});
}

// Without the plugin (here: looked for where there is none) the GIS work
// fails as a file does, naming what is missing, and writes nothing; a run
// without GIS files goes on as before.
TEST_F(GisCommandLine, WithoutThePluginGisFailsClearlyAndTheRestRuns) {
  WriteCsv(Path("wells.csv"));
  WriteLayer(Path("wells.gpkg"), "GPKG", true);
  const QStringList inputs = Files();
  const std::string missing = Path("nowhere/contourplot-gis.so");
  struct Case {
    QStringList args;
    int status;
  } cases[] = {
      {{Path("wells.csv").c_str(), "--export-bands", Path("bands.gpkg").c_str()}, kExitFailure},
      {{Path("wells.csv").c_str(), "--crs", "EPSG:32633"}, kExitFailure},
      {{Path("wells.gpkg").c_str()}, kExitFailure},
      {{Path("wells.csv").c_str()}, kExitSuccess},
  };
  for (const Case& c : cases) {
    QProcess program;
    // The variable is set for the child process alone, so the test's own environment stays as it
    // was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CONTOURPLOT_GIS_PLUGIN", QString::fromStdString(missing));
    program.setProcessEnvironment(environment);
    program.start(CONTOURPLOT_BINARY, QStringList{"render"} + c.args +
                                          QStringList{"--output", Path("map.png").c_str()});
    ASSERT_TRUE(program.waitForFinished(-1)) << c.args.join(' ').toStdString();
    const std::string err = program.readAllStandardError().toStdString();
    // An exit code means something only after a normal exit; a crash must not pass as the expected
    // failure.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(program.exitCode(), c.status) << err;
    // Expected files are the inputs, plus map.png after a success. It is appended last but sorts
    // before "wells.csv", hence the sort below to match the order of Files().
    QStringList written = inputs;
    if (c.status == kExitFailure)
      EXPECT_NE(err.find("GIS support is not installed: no " + missing), std::string::npos) << err;
    else
      written << "map.png";
    written.sort();
    EXPECT_EQ(Files(), written) << err;
    // Clears the picture so the next case starts from the inputs alone; after a failed run there
    // is nothing to remove.
    QFile::remove(Path("map.png").c_str());
  }
}

}  // namespace
