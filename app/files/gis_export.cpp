#include "app/files/gis_export.h"

#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <QIODevice>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/files/gdal_session.h"
#include "contours/band_polygons.h"
#include "contours/contour_lines.h"
#include "render/index_levels.h"

namespace {

struct TFormatRow {
  const char* Ending;
  TGisFormat Format;
  const char* Driver;
};
constexpr std::array<TFormatRow, 5> kFormats = {{
    {".gpkg", TGisFormat::GeoPackage, "GPKG"},
    {".shp", TGisFormat::Shapefile, "ESRI Shapefile"},
    {".geojson", TGisFormat::GeoJson, "GeoJSON"},
    {".dxf", TGisFormat::Dxf, "DXF"},
    {".kml", TGisFormat::Kml, "KML"},
}};

const TFormatRow& RowOf(TGisFormat format) {
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [&](const TFormatRow& row) { return row.Format == format; });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ColorText(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(color), GetGValue(color),
                GetBValue(color));
  return text;
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason,
                       const TGdalErrors& errors) {
  const std::string gdal = errors.Message();
  throw EOutputError(path + ": cannot write: " + reason + (gdal.empty() ? "" : ": " + gdal));
}

// A folder of GDAL's in-memory file system, removed with what it holds.
class TMemoryFolder {
 public:
  TMemoryFolder() {
    static std::atomic<uint64_t> next{0};
    path_ = "/vsimem/contourplot_export_" + std::to_string(next++);
    VSIMkdir(path_.c_str(), 0755);
  }
  ~TMemoryFolder() { VSIRmdirRecursive(path_.c_str()); }
  TMemoryFolder(const TMemoryFolder&) = delete;
  TMemoryFolder& operator=(const TMemoryFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

using TDatasetPtr = std::unique_ptr<GDALDataset>;

// An open dataset in memory and its one layer, in the target's CRS (KML:
// longitude/latitude, with the transformation to it).
struct TTarget {
  std::string Path;
  TGisFormat Format;
  TMemoryFolder Folder;
  TDatasetPtr Dataset;
  OGRLayer* Layer = nullptr;
  std::unique_ptr<OGRCoordinateTransformation> ToLonLat;
};

std::unique_ptr<OGRSpatialReference> SpatialReference(const std::string& wkt) {
  auto crs = std::make_unique<OGRSpatialReference>();
  crs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (crs->importFromWkt(wkt.c_str()) != OGRERR_NONE) return nullptr;
  return crs;
}

void OpenTarget(TTarget& target, const std::string& layerName, OGRwkbGeometryType type,
                const TGisExportOptions& options, const TGdalErrors& errors) {
  if (NeedsCrs(target.Format) && options.CrsWkt.empty())
    throw std::invalid_argument(target.Path +
                                ": KML holds longitude and latitude: give the data's CRS "
                                "with --crs (e.g. --crs EPSG:32633)");
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(RowOf(target.Format).Driver);
  if (!driver) Fail(target.Path, std::string("GDAL has no ") + RowOf(target.Format).Driver, errors);
  const std::string inMemory = target.Folder.Path() + "/" + NameOf(target.Path);
  target.Dataset.reset(driver->Create(inMemory.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!target.Dataset) Fail(target.Path, "GDAL cannot create it", errors);

  std::unique_ptr<OGRSpatialReference> crs;
  if (!options.CrsWkt.empty()) crs = SpatialReference(options.CrsWkt);
  if (NeedsCrs(target.Format)) {
    auto lonLat = std::make_unique<OGRSpatialReference>();
    lonLat->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    lonLat->importFromEPSG(4326);
    if (!crs) Fail(target.Path, "the CRS cannot be read back", errors);
    target.ToLonLat.reset(OGRCreateCoordinateTransformation(crs.get(), lonLat.get()));
    if (!target.ToLonLat)
      Fail(target.Path, "no way from the CRS to longitude and latitude", errors);
    crs = std::move(lonLat);
  }
  target.Layer = target.Dataset->CreateLayer(layerName.c_str(), crs.get(), type, nullptr);
  if (!target.Layer) Fail(target.Path, "GDAL cannot create its layer", errors);
}

// DXF takes no fields of its own: a field it refuses is left out there.
void AddField(TTarget& target, const char* name, OGRFieldType type, const TGdalErrors& errors) {
  OGRFieldDefn field(name, type);
  const bool approximate = target.Format == TGisFormat::Dxf;
  if (target.Layer->CreateField(&field, approximate) != OGRERR_NONE && !approximate)
    Fail(target.Path, std::string("GDAL cannot add the field ") + name, errors);
}

// Sets a field where the layer has it.
template <typename Value>
void SetField(OGRFeature& feature, const char* name, Value value) {
  const int index = feature.GetFieldIndex(name);
  if (index >= 0) feature.SetField(index, value);
}

void SetNull(OGRFeature& feature, const char* name) {
  const int index = feature.GetFieldIndex(name);
  if (index >= 0) feature.SetFieldNull(index);
}

void AddFeature(TTarget& target, OGRFeature& feature, std::unique_ptr<OGRGeometry> geometry,
                const TGdalErrors& errors) {
  if (target.ToLonLat && geometry->transform(target.ToLonLat.get()) != OGRERR_NONE)
    Fail(target.Path, "a position does not reproject to longitude and latitude", errors);
  feature.SetGeometryDirectly(geometry.release());
  if (target.Layer->CreateFeature(&feature) != OGRERR_NONE)
    Fail(target.Path, "GDAL cannot add a feature", errors);
}

// Closes the dataset (GDAL finishes its files then) and stages every file
// it made, named as in memory, in the target's folder.
void StageFiles(TTarget& target, TSaveFileSet& files, const TGdalErrors& errors) {
  CPLErrorReset();
  target.Dataset.reset();
  if (CPLGetLastErrorType() >= CE_Failure) Fail(target.Path, "GDAL failed to finish it", errors);
  char** names = VSIReadDir(target.Folder.Path().c_str());
  std::vector<std::string> made;
  for (char** name = names; name && *name; ++name) made.push_back(*name);
  CSLDestroy(names);
  std::sort(made.begin(), made.end());
  if (made.empty()) Fail(target.Path, "GDAL wrote nothing", errors);
  for (const std::string& name : made) {
    const std::string inMemory = target.Folder.Path() + "/" + name;
    vsi_l_offset length = 0;
    const GByte* bytes = VSIGetMemFileBuffer(inMemory.c_str(), &length, FALSE);
    files.Write(FolderOf(target.Path) + name, [&](QIODevice& device) {
      return device.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(length)) ==
             static_cast<qint64>(length);
    });
  }
}

OGRLinearRing RingOf(const TContourMap& map, const std::vector<int32_t>& nodes) {
  OGRLinearRing ring;
  ring.setNumPoints(static_cast<int>(nodes.size() + 1), FALSE);
  for (size_t i = 0; i <= nodes.size(); ++i) {
    const TNode& n = map.Nodes[nodes[i % nodes.size()]];
    ring.setPoint(static_cast<int>(i), static_cast<double>(n.X), static_cast<double>(n.Y));
  }
  return ring;
}

}  // namespace

TGisFormat GisFormatOf(const std::string& path) {
  const std::string name = Lower(NameOf(path));
  for (const TFormatRow& row : kFormats) {
    const std::string ending = row.Ending;
    if (name.size() > ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      return row.Format;
  }
  throw EGisFormatError(path + ": the name must end in " + kGisEndings);
}

void WriteBandsFile(TSaveFileSet& files, const std::string& path, const TContourMap& map,
                    const TGisExportOptions& options) {
  EnsureGdalDrivers();
  TGdalErrors errors;
  TTarget target{path, GisFormatOf(path), {}, {}, nullptr, {}};
  OpenTarget(target, "bands", wkbPolygon, options, errors);
  AddField(target, "band", OFTInteger, errors);
  AddField(target, "lower", OFTReal, errors);
  AddField(target, "upper", OFTReal, errors);
  AddField(target, "color", OFTString, errors);
  for (const TBandPolygon& polygon : TraceBandPolygons(map)) {
    OGRFeature feature(target.Layer->GetLayerDefn());
    const int32_t band = polygon.Band;
    SetField(feature, "band", band);
    // Band b lies between levels b - 1 and b; the outer bands are open.
    if (band > 0) {
      SetField(feature, "lower", static_cast<double>(map.Levels[band - 1]));
    } else {
      SetNull(feature, "lower");
    }
    if (band < map.LevelCount()) {
      SetField(feature, "upper", static_cast<double>(map.Levels[band]));
    } else {
      SetNull(feature, "upper");
    }
    const std::string color = ColorText(map.Colors[band]);
    SetField(feature, "color", color.c_str());
    SetField(feature, "Layer", ("band " + std::to_string(band)).c_str());
    feature.SetStyleString(("BRUSH(fc:" + color + ")").c_str());
    auto geometry = std::make_unique<OGRPolygon>();
    for (const auto& ring : polygon.Rings) {
      OGRLinearRing linear = RingOf(map, ring);
      geometry->addRing(&linear);
    }
    AddFeature(target, feature, std::move(geometry), errors);
  }
  StageFiles(target, files, errors);
}

void WriteLinesFile(TSaveFileSet& files, const std::string& path, const TContourMap& map,
                    const std::vector<TContourLine>& lines, const TGisExportOptions& options) {
  EnsureGdalDrivers();
  TGdalErrors errors;
  TTarget target{path, GisFormatOf(path), {}, {}, nullptr, {}};
  OpenTarget(target, "lines", wkbLineString, options, errors);
  AddField(target, "level", OFTReal, errors);
  if (options.IndexEvery > 0) AddField(target, "index", OFTInteger, errors);
  for (const TContourLine& line : lines) {
    OGRFeature feature(target.Layer->GetLayerDefn());
    SetField(feature, "level", static_cast<double>(map.Levels[line.Level]));
    if (options.IndexEvery > 0)
      SetField(feature, "index",
               IsIndexLevel(line.Level, options.IndexEvery, options.FirstIndex) ? 1 : 0);
    SetField(feature, "Layer", ("level " + std::to_string(line.Level)).c_str());
    auto geometry = std::make_unique<OGRLineString>();
    const size_t count = line.Nodes.size() + (line.Closed ? 1 : 0);
    geometry->setNumPoints(static_cast<int>(count), FALSE);
    for (size_t i = 0; i < count; ++i) {
      const TNode& n = map.Nodes[line.Nodes[i % line.Nodes.size()]];
      geometry->setPoint(static_cast<int>(i), static_cast<double>(n.X), static_cast<double>(n.Y));
    }
    AddFeature(target, feature, std::move(geometry), errors);
  }
  StageFiles(target, files, errors);
}
