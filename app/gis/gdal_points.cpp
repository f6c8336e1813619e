/*
 * Reads one point layer through GDAL into CSV text, with its CRS as WKT. ReadGdalPoints opens the
 * dataset, ChooseLayer and ChooseValueField settle what to read, and each feature then becomes a
 * line. Trouble is thrown by Fail, and one unusable feature rejects the whole layer, so partial
 * text is not returned. The layer belongs to the dataset, which therefore has to stay open until
 * reading ends.
 */
#include "app/gis/gdal_points.h"

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/gis/gdal_session.h"

namespace {

struct TDatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw std::runtime_error(path + ": " + reason);
}

bool IsPointLayer(OGRLayer& layer) {
  // Flattening strips the Z and M flags, so 3D points count too. Multipoints and layers of
  // undeclared geometry do not, and have to be named to be read.
  const OGRwkbGeometryType type = wkbFlatten(layer.GetGeomType());
  return type == wkbPoint;
}

bool IsNumeric(OGRFieldType type) {
  return type == OFTInteger || type == OFTInteger64 || type == OFTReal;
}

std::string FieldList(OGRFeatureDefn& fields) {
  std::string list;
  for (int i = 0; i < fields.GetFieldCount(); ++i)
    list += (i ? ", " : "") + std::string(fields.GetFieldDefn(i)->GetNameRef());
  return list.empty() ? "none" : list;
}

OGRLayer& ChooseLayer(GDALDataset& data, const std::string& path, const std::string& name) {
  // A named layer is taken whatever its declared type; ReadGdalPoints refuses it later at the
  // first feature that is not a point.
  if (!name.empty()) {
    OGRLayer* layer = data.GetLayerByName(name.c_str());
    if (!layer) Fail(path, "no layer '" + name + "'");
    return *layer;
  }
  for (int i = 0; i < data.GetLayerCount(); ++i)
    if (IsPointLayer(*data.GetLayer(i))) return *data.GetLayer(i);
  std::string layers;
  for (int i = 0; i < data.GetLayerCount(); ++i)
    layers += (i ? ", " : "") + std::string(data.GetLayer(i)->GetName());
  Fail(path, "no layer of points" + (layers.empty() ? "" : " (layers: " + layers + ")") +
                 "; choose one with --layer");
}

// The field that holds the value: -1 for the points' Z.
int ChooseValueField(OGRLayer& layer, const std::string& path, const std::string& name) {
  OGRFeatureDefn& fields = *layer.GetLayerDefn();
  if (!name.empty()) {
    const int index = fields.GetFieldIndex(name.c_str());
    // The index is tested first because an unknown name gives -1, which is no valid argument for
    // GetFieldDefn.
    if (index < 0 || !IsNumeric(fields.GetFieldDefn(index)->GetType()))
      Fail(path, "no numeric field '" + name + "' in layer '" + layer.GetName() +
                     "' (fields: " + FieldList(fields) + ")");
    return index;
  }
  // Goes by the layer's declared type, and Z wins over numeric fields: a 3D layer with a "depth"
  // column uses Z unless "depth" is named.
  if (OGR_GT_HasZ(layer.GetGeomType())) return -1;
  std::optional<int> only;
  for (int i = 0; i < fields.GetFieldCount(); ++i) {
    if (!IsNumeric(fields.GetFieldDefn(i)->GetType())) continue;
    // A second numeric field makes the choice ambiguous. Integers count, so a layer with "id" and
    // "depth" needs the field named.
    if (only) {
      only.reset();
      Fail(path, "which field is the value? choose one with --value-field (fields: " +
                     FieldList(fields) + ")");
    }
    only = i;
  }
  if (!only)
    Fail(path, "the points have no Z and layer '" + std::string(layer.GetName()) +
                   "' no numeric field (fields: " + FieldList(fields) + ")");
  return *only;
}

// The shortest text that reads back as the same double, as a CSV holds it.
void AppendNumber(std::string& text, double value) {
  // Ample room: the longest shortest-form double, such as -2.2250738585072014e-308, takes 24
  // characters.
  std::array<char, 32> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  text.append(digits.data(), end);
}

std::string CrsOf(OGRLayer& layer) {
  const OGRSpatialReference* crs = layer.GetSpatialRef();
  if (!crs) return {};
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
  crs->exportToWkt(&wkt, options);
  std::string result = wkt ? wkt : "";
  // GDAL allocated this string, so it goes back through CPLFree, after the copy.
  CPLFree(wkt);
  return result;
}

}  // namespace

TGdalPoints ReadGdalPoints(const std::string& path, const std::string& layerName,
                           const std::string& valueFieldName) {
  // Drivers have to be registered before Open can recognise a format.
  EnsureGdalDrivers();
  TGdalErrors errors;
  std::unique_ptr<GDALDataset, TDatasetCloser> data(
      GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  if (!data)
    Fail(path, "GDAL cannot read it as a vector file" +
                   (errors.Message().empty() ? "" : " (" + errors.Message() + ")"));
  OGRLayer& layer = ChooseLayer(*data, path, layerName);
  const int valueField = ChooseValueField(layer, path, valueFieldName);
  const std::string valueName =
      valueField < 0 ? "Z" : layer.GetLayerDefn()->GetFieldDefn(valueField)->GetNameRef();

  TGdalPoints points;
  points.CrsWkt = CrsOf(layer);
  // The quotes keep a field name with a comma, such as "depth, m", in one column.
  points.Text = "X,Y,\"" + valueName + "\"\n";
  int64_t count = 0;
  layer.ResetReading();
  for (auto& feature : layer) {
    ++count;
    const std::string where = "feature " + std::to_string(feature->GetFID());
    const OGRGeometry* geometry = feature->GetGeometryRef();
    // Tested for each feature because a layer's declared type need not hold for them all, and
    // toPoint below casts without a check of its own.
    if (!geometry || wkbFlatten(geometry->getGeometryType()) != wkbPoint)
      Fail(path, where + " is not a point");
    const OGRPoint& point = *geometry->toPoint();
    // GetFieldAsDouble gives 0 for an unset or null field, which would pass for a measured value.
    if (valueField >= 0 && !feature->IsFieldSetAndNotNull(valueField))
      Fail(path, where + " has no " + valueName);
    const double value = valueField < 0 ? point.getZ() : feature->GetFieldAsDouble(valueField);
    // to_chars would write these as "inf" or "nan", so they are stopped before reaching the text.
    for (double number : {point.getX(), point.getY(), value})
      if (!std::isfinite(number)) Fail(path, where + " holds a number that is not finite");
    AppendNumber(points.Text, point.getX());
    points.Text += ',';
    AppendNumber(points.Text, point.getY());
    points.Text += ',';
    AppendNumber(points.Text, value);
    points.Text += '\n';
  }
  if (count == 0) Fail(path, "layer '" + std::string(layer.GetName()) + "' holds no points");
  return points;
}
