/*
 * Writes one vector layer through GDAL into a private /vsimem folder and hands out the resulting
 * files as pointers into that memory. The constructor creates the dataset, layer and fields,
 * AddFeature converts and stores one feature at a time, and Finish closes the dataset and only
 * then lists the folder. No feature can follow Finish, because the layer goes away with the
 * dataset. When GDAL refuses a step, one helper throws with the target path, the reason and GDAL's
 * last message.
 */
#include "app/gis/gdal_writer.h"

#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "app/gis/gdal_session.h"

namespace {

// "/home/a/map.shp" gives "map.shp", a name without a slash comes back whole, and a path ending in
// a slash gives an empty name.
std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  const std::string gdal = TGdalErrors::Message();
  throw std::runtime_error(path + ": cannot write: " + reason + (gdal.empty() ? "" : ": " + gdal));
}

// A folder of GDAL's in-memory file system, removed with what it holds.
class TMemoryFolder {
 public:
  TMemoryFolder() {
    // Shared by all instances and atomic, so writers open at the same time, even on different
    // threads, get different folders: the first ends in _0, the next in _1.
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

std::unique_ptr<OGRSpatialReference> SpatialReference(const std::string& wkt) {
  auto crs = std::make_unique<OGRSpatialReference>();
  // Keeps x as longitude or easting and y as latitude or northing, whatever axis order the CRS
  // itself declares.
  crs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (crs->importFromWkt(wkt.c_str()) != OGRERR_NONE) return nullptr;
  return crs;
}

OGRFieldType FieldTypeOf(ContourplotGisFieldType type) {
  switch (type) {
    case kGisInteger: return OFTInteger;
    case kGisReal: return OFTReal;
    // Strings leave the switch for the shared return, so a value outside the enum also becomes a
    // string field.
    case kGisString: break;
  }
  return OFTString;
}

// A ring or run of points: part i of the feature.
template <typename Curve>
void SetPoints(Curve& curve, const ContourplotGisFeature& feature, size_t part) {
  // PartEnds holds running totals, so a part starts where the one before it ended. With ends 4 and
  // 9, part 1 is points 4 to 8: first is 4, count is 5, and the coordinates are Xy[8] to Xy[17].
  const size_t first = part == 0 ? 0 : feature.PartEnds[part - 1];
  const size_t count = feature.PartEnds[part] - first;
  // Sizes the curve once instead of growing it per point; FALSE skips zeroing, since the loop sets
  // each point anyway.
  curve.setNumPoints(static_cast<int>(count), FALSE);
  for (size_t i = 0; i < count; ++i)
    curve.setPoint(static_cast<int>(i), feature.Xy[2 * (first + i)],
                   feature.Xy[2 * (first + i) + 1]);
}

std::unique_ptr<OGRGeometry> GeometryOf(ContourplotGisGeometry type,
                                        const ContourplotGisFeature& feature) {
  if (type == kGisLineString) {
    auto line = std::make_unique<OGRLineString>();
    // A line is a single run, so parts after the first are not read; with no parts the line stays
    // empty.
    if (feature.PartCount > 0) SetPoints(*line, feature, 0);
    return line;
  }
  auto polygon = std::make_unique<OGRPolygon>();
  for (size_t part = 0; part < feature.PartCount; ++part) {
    auto ring = std::make_unique<OGRLinearRing>();
    SetPoints(*ring, feature, part);
    // The polygon takes ownership of the ring. The first ring added is the outer one and later
    // ones are holes, so the order of the parts matters.
    polygon->addRingDirectly(ring.release());
  }
  return polygon;
}

}  // namespace

// The open dataset in memory and its one layer, in the target's CRS (KML:
// longitude/latitude, with the transformation to it).
struct TGdalWriter::TState {
  std::string Path;
  ContourplotGisGeometry Geometry;
  struct TField {
    std::string Name;
    ContourplotGisFieldType Type;
  };
  std::vector<TField> Fields;
  // Declared before Dataset because members are destroyed in reverse order: a writer dropped
  // without Finish closes its dataset, which may still write, while the folder exists, and the
  // folder is removed afterwards.
  TMemoryFolder Folder;
  std::unique_ptr<GDALDataset> Dataset;
  // Belongs to Dataset and is valid only until that is closed.
  OGRLayer* Layer = nullptr;
  std::unique_ptr<OGRCoordinateTransformation> ToLonLat;
  // Owns the characters that the Name of each entry in Files points to.
  std::vector<std::string> Made;
  std::vector<ContourplotGisFile> Files;
};

TGdalWriter::TGdalWriter(const ContourplotGisLayerRequest& request)
    : state_(std::make_unique<TState>()) {
  EnsureGdalDrivers();
  TState& target = *state_;
  target.Path = request.Path;
  target.Geometry = request.Geometry;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(request.Driver);
  if (!driver) Fail(target.Path, std::string("GDAL has no ") + request.Driver);
  const std::string inMemory = target.Folder.Path() + "/" + NameOf(target.Path);
  // A vector dataset has no raster size or bands, hence the zeros and GDT_Unknown. The target's
  // own file name is used because the names found in the folder are the ones Finish hands back.
  target.Dataset.reset(driver->Create(inMemory.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!target.Dataset) Fail(target.Path, "GDAL cannot create it");

  std::unique_ptr<OGRSpatialReference> crs;
  // An empty WKT leaves crs null, and the layer is then created without a CRS.
  if (*request.CrsWkt) crs = SpatialReference(request.CrsWkt);
  if (request.ToLonLat) {
    auto lonLat = std::make_unique<OGRSpatialReference>();
    // EPSG:4326 declares latitude first; without this the reprojected points would come out with x
    // and y swapped.
    lonLat->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    lonLat->importFromEPSG(4326);
    if (!crs) Fail(target.Path, "the CRS cannot be read back");
    target.ToLonLat.reset(OGRCreateCoordinateTransformation(crs.get(), lonLat.get()));
    if (!target.ToLonLat) Fail(target.Path, "no way from the CRS to longitude and latitude");
    // The layer is declared in longitude and latitude, to match the geometries AddFeature
    // reprojects. The transformation keeps its own copies of both systems, so the source one may
    // go.
    crs = std::move(lonLat);
  }
  const OGRwkbGeometryType type = request.Geometry == kGisPolygon ? wkbPolygon : wkbLineString;
  target.Layer = target.Dataset->CreateLayer(request.LayerName, crs.get(), type, nullptr);
  if (!target.Layer) Fail(target.Path, "GDAL cannot create its layer");

  // A format that takes no fields of its own (DXF) leaves out those it refuses.
  for (size_t i = 0; i < request.FieldCount; ++i) {
    const ContourplotGisField& field = request.Fields[i];
    OGRFieldDefn definition(field.Name, FieldTypeOf(field.Type));
    // FieldsOptional doubles as GDAL's approximation flag, which lets a driver adjust a definition
    // it cannot store exactly.
    if (target.Layer->CreateField(&definition, request.FieldsOptional) != OGRERR_NONE &&
        !request.FieldsOptional)
      Fail(target.Path, std::string("GDAL cannot add the field ") + field.Name);
    // A refused field is recorded too, so that Fields[i] keeps matching Values[i] in AddFeature.
    target.Fields.push_back({field.Name, field.Type});
  }
}

TGdalWriter::~TGdalWriter() = default;

void TGdalWriter::AddFeature(const ContourplotGisFeature& source) {
  TState& target = *state_;
  OGRFeature feature(target.Layer->GetLayerDefn());
  // Each value goes where the layer has its field.
  for (size_t i = 0; i < target.Fields.size(); ++i) {
    // Looked up by name, not position: a layer that refused a field, or has fields of its own,
    // numbers them differently from the request.
    const int index = feature.GetFieldIndex(target.Fields[i].Name.c_str());
    if (index < 0) continue;
    const ContourplotGisValue& value = source.Values[i];
    if (value.IsNull) {
      feature.SetFieldNull(index);
    } else if (target.Fields[i].Type == kGisInteger) {
      feature.SetField(index, static_cast<GIntBig>(value.Integer));
    } else if (target.Fields[i].Type == kGisReal) {
      feature.SetField(index, value.Real);
    } else {
      feature.SetField(index, value.Text);
    }
  }
  // Comes after the loop, so a given source.Layer replaces the value of a requested field that is
  // also called Layer.
  const int layerField = feature.GetFieldIndex("Layer");
  if (layerField >= 0 && source.Layer) feature.SetField(layerField, source.Layer);
  if (source.Style) feature.SetStyleString(source.Style);

  std::unique_ptr<OGRGeometry> geometry = GeometryOf(target.Geometry, source);
  if (target.ToLonLat && geometry->transform(target.ToLonLat.get()) != OGRERR_NONE)
    Fail(target.Path, "a position does not reproject to longitude and latitude");
  // The feature owns the geometry from here on, so reprojecting it has to come first.
  feature.SetGeometryDirectly(geometry.release());
  if (target.Layer->CreateFeature(&feature) != OGRERR_NONE)
    Fail(target.Path, "GDAL cannot add a feature");
}

const std::vector<ContourplotGisFile>& TGdalWriter::Finish() {
  TState& target = *state_;
  // Closing the dataset is when GDAL finishes its files.
  CPLErrorReset();
  target.Dataset.reset();
  // Resetting the pointer returns no status, so the error state, cleared just before, is what
  // tells a failed close. Warnings rank below CE_Failure and pass.
  if (CPLGetLastErrorType() >= CE_Failure) Fail(target.Path, "GDAL failed to finish it");
  // May be null when there is nothing to list; the loop and CSLDestroy both accept that.
  char** names = VSIReadDir(target.Folder.Path().c_str());
  for (char** name = names; name && *name; ++name) target.Made.push_back(*name);
  CSLDestroy(names);
  // Sorted before any pointer is taken: moving the strings after Files is filled would leave its
  // names dangling.
  std::sort(target.Made.begin(), target.Made.end());
  if (target.Made.empty()) Fail(target.Path, "GDAL wrote nothing");
  for (const std::string& name : target.Made) {
    const std::string inMemory = target.Folder.Path() + "/" + name;
    vsi_l_offset length = 0;
    // FALSE leaves the buffer with the in-memory file, so the bytes stay valid until Folder
    // removes it.
    const GByte* bytes = VSIGetMemFileBuffer(inMemory.c_str(), &length, FALSE);
    target.Files.push_back({name.c_str(), bytes, static_cast<size_t>(length)});
  }
  return target.Files;
}
