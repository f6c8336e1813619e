/*
 * Writes a contour map's band polygons or level lines as GIS or CAD files through the GIS plugin.
 * Both writers take the same path: open a TLayerWriter with the layer's fields, copy each shape
 * from node indices into the flat coordinates of a TGeometry, hand it over with Add, and call
 * Stage after the last one. The ending of the path settles the format, and kFormats maps that to a
 * driver name. Texts and arrays go to the plugin as bare pointers, so their owners must outlive
 * each call.
 */
#include "app/files/gis_export.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <span>
#include <vector>

#include "app/files/gis_plugin.h"
#include "contours/band_polygons.h"
#include "contours/contour_lines.h"
#include "render/index_levels.h"

namespace {

struct TFormatRow {
  const char* Ending;
  TGisFormat Format;
  const char* Driver;  // GDAL's name
};
constexpr std::array<TFormatRow, 5> kFormats = {{
    {".gpkg", TGisFormat::GeoPackage, "GPKG"},
    {".shp", TGisFormat::Shapefile, "ESRI Shapefile"},
    {".geojson", TGisFormat::GeoJson, "GeoJSON"},
    {".dxf", TGisFormat::Dxf, "DXF"},
    {".kml", TGisFormat::Kml, "KML"},
}};

const TFormatRow& RowOf(TGisFormat format) {
  // The result is dereferenced unchecked, so every TGisFormat value needs its row in kFormats.
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [&](const TFormatRow& row) { return row.Format == format; });
}

std::string Lower(std::string text) {
  // The cast matters: std::tolower is undefined for negative values, which bytes of a UTF-8 name
  // can be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Keeps the slash, so that a name can be appended directly: "out/a.shp" gives "out/", and "a.shp"
// gives "".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ColorText(TColor color) {
  // Seven characters and the closing zero, as in "#ff8000".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(color), GetGValue(color),
                GetBValue(color));
  return text;
}

ContourplotGisValue Integer(int64_t value) { return {0, value, 0, nullptr}; }
ContourplotGisValue Real(long double value) { return {0, 0, static_cast<double>(value), nullptr}; }
// Holds only a pointer into value, so the string must stay alive and unchanged until Add has
// returned; a temporary must not be passed.
ContourplotGisValue Text(const std::string& value) { return {0, 0, 0, value.c_str()}; }
ContourplotGisValue Null() { return {1, 0, 0, nullptr}; }

// A feature's geometry as the plugin takes it: its parts' points one after
// another, and where each part ends.
struct TGeometry {
  std::vector<double> Xy;
  // Counted in points, not in doubles, and running on across parts: a closed triangle followed by
  // a closed square gives 4 and 9.
  std::vector<size_t> Ends;

  // The map's nodes as the next part; closed: the first node again at the end.
  void AddPart(const TContourMap& map, const std::vector<int32_t>& nodes, bool closed) {
    // The zero for an empty list also keeps the modulo below from dividing by zero. A closed ring
    // of 3 nodes takes 4 steps, and the last, 3 % 3, is node 0 again.
    const size_t count = nodes.empty() ? 0 : nodes.size() + (closed ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
      const TNode& n = map.Nodes[nodes[i % nodes.size()]];
      Xy.push_back(static_cast<double>(n.X));
      Xy.push_back(static_cast<double>(n.Y));
    }
    Ends.push_back(Xy.size() / 2);
  }
};

// The plugin's writer for one target: opened with its layer and fields, fed
// features, and its files staged; a failure throws EOutputError naming path.
class TLayerWriter {
 public:
  TLayerWriter(const std::string& path, const char* layerName, ContourplotGisGeometry geometry,
               const TGisExportOptions& options, const std::vector<ContourplotGisField>& fields)
      : path_(path) {
    // Refused before GDAL is loaded for it.
    const TGisFormat format = GisFormatOf(path);
    if (NeedsCrs(format) && options.CrsWkt.empty())
      throw std::invalid_argument(path +
                                  ": KML holds longitude and latitude: give the data's CRS "
                                  "with --crs (e.g. --crs EPSG:32633)");
    gis_ = &GisPlugin();
    const ContourplotGisLayerRequest request = {path.c_str(),
                                                RowOf(format).Driver,
                                                layerName,
                                                geometry,
                                                options.CrsWkt.c_str(),
                                                NeedsCrs(format),
                                                format == TGisFormat::Dxf,
                                                fields.data(),
                                                fields.size()};
    char* error = nullptr;
    const ContourplotGisStatus status = gis_->OpenWriter(&request, &writer_, &error);
    ThrowOnGisFailure<EOutputError>(*gis_, status, error);
  }
  // Runs after Stage and also when Add or Stage throws, so a constructed writer is closed on every
  // way out.
  ~TLayerWriter() { gis_->CloseWriter(writer_); }
  TLayerWriter(const TLayerWriter&) = delete;
  TLayerWriter& operator=(const TLayerWriter&) = delete;

  void Add(const std::vector<ContourplotGisValue>& values, const std::string& layer,
           const char* style, const TGeometry& geometry) {
    const ContourplotGisFeature feature = {
        values.data(),      layer.c_str(),        style,
        geometry.Xy.data(), geometry.Ends.data(), geometry.Ends.size()};
    char* error = nullptr;
    const ContourplotGisStatus status = gis_->AddFeature(writer_, &feature, &error);
    ThrowOnGisFailure<EOutputError>(*gis_, status, error);
  }

  // Every file the writer made, named as it named them, beside the target.
  void Stage(TSaveFileSet& files) {
    // For the target "out/a.shp", a file the plugin names "a.dbf" is staged as "out/a.dbf".
    const ContourplotGisFile* made = nullptr;
    size_t count = 0;
    char* error = nullptr;
    const ContourplotGisStatus status = gis_->FinishWriter(writer_, &made, &count, &error);
    ThrowOnGisFailure<EOutputError>(*gis_, status, error);
    for (const ContourplotGisFile& file : std::span(made, count))
      files.Write(FolderOf(path_) + file.Name, [&](QIODevice& device) {
        const qint64 size = static_cast<qint64>(file.Size);
        return device.write(reinterpret_cast<const char*>(file.Bytes), size) == size;
      });
  }

 private:
  const std::string path_;
  const ContourplotGisApi* gis_ = nullptr;
  ContourplotGisWriter* writer_ = nullptr;
};

}  // namespace

TGisFormat GisFormatOf(const std::string& path) {
  const std::string name = Lower(NameOf(path));
  for (const TFormatRow& row : kFormats) {
    const std::string ending = row.Ending;
    // Strictly longer, so a bare ".shp" with nothing before the ending is refused, while "Map.SHP"
    // matches once lowered.
    if (name.size() > ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      return row.Format;
  }
  throw EGisFormatError(path + ": the name must end in " + kGisEndings);
}

void WriteBandsFile(TSaveFileSet& files, const std::string& path, const TContourMap& map,
                    const TGisExportOptions& options) {
  // The order of these fields is the order in which the loop below lists each feature's values.
  TLayerWriter writer(
      path, "bands", kGisPolygon, options,
      {{"band", kGisInteger}, {"lower", kGisReal}, {"upper", kGisReal}, {"color", kGisString}});
  for (const TBandPolygon& polygon : TraceBandPolygons(map)) {
    // With 3 levels the bands run from 0 to 3: band 0 has a null lower end and Levels[0] above it,
    // band 3 has Levels[2] below it and a null upper end.
    const int32_t band = polygon.Band;
    const std::string color = ColorText(map.Colors[band]);
    // Band b lies between levels b - 1 and b; the outer bands are open.
    const std::vector<ContourplotGisValue> values = {
        Integer(band), band > 0 ? Real(map.Levels[band - 1]) : Null(),
        band < map.LevelCount() ? Real(map.Levels[band]) : Null(), Text(color)};
    TGeometry geometry;
    for (const auto& ring : polygon.Rings) geometry.AddPart(map, ring, true);
    writer.Add(values, "band " + std::to_string(band), ("BRUSH(fc:" + color + ")").c_str(),
               geometry);
  }
  writer.Stage(files);
}

void WriteLinesFile(TSaveFileSet& files, const std::string& path, const TContourMap& map,
                    const std::vector<TContourLine>& lines, const TGisExportOptions& options) {
  std::vector<ContourplotGisField> fields = {{"level", kGisReal}};
  // The same condition must guard the value in the loop: a feature carries no count of its values,
  // so fields and values have to agree in number and order.
  if (options.IndexEvery > 0) fields.push_back({"index", kGisInteger});
  TLayerWriter writer(path, "lines", kGisLineString, options, fields);
  for (const TContourLine& line : lines) {
    std::vector<ContourplotGisValue> values = {Real(map.Levels[line.Level])};
    if (options.IndexEvery > 0)
      values.push_back(
          Integer(IsIndexLevel(line.Level, options.IndexEvery, options.FirstIndex) ? 1 : 0));
    TGeometry geometry;
    // A closed line repeats its first node at the end; an open one stops at its last.
    geometry.AddPart(map, line.Nodes, line.Closed);
    writer.Add(values, "level " + std::to_string(line.Level), nullptr, geometry);
  }
  // Comes after the last Add, so an exception in the loop leaves nothing of this file staged.
  writer.Stage(files);
}
