// Contours out to GIS and CAD: the band polygons (band_polygons.h) or the
// level lines (contour_lines.h) of a traced map as a vector file GDAL
// writes, the format after the name's ending:
//
//   .gpkg     GeoPackage       .shp   ESRI Shapefile (with .shx, .dbf, .prj)
//   .geojson  GeoJSON          .dxf   DXF (no fields; colours as styles)
//   .kml      KML (longitude/latitude: needs a CRS to reproject from)
//
// Fields: bands "band" (integer), "lower", "upper" (the band's levels, null
// at the open ends), "color" ("#rrggbb"); lines "level", and "index" (0/1)
// when index lines are asked for. The CRS, as WKT, goes into every file
// that holds one. GDAL writes into memory first; every file it makes is
// then staged in a TSaveFileSet beside the target, so a shapefile's parts
// appear with the rest of the set or not at all.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/files/save_file_set.h"
#include "contours/contour_lines.h"
#include "contours/contour_map.h"

enum class TGisFormat { GeoPackage, Shapefile, GeoJson, Dxf, Kml };

// A name whose ending is not one of the formats above.
class EGisFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The format of path's ending, in any letter case; throws EGisFormatError.
TGisFormat GisFormatOf(const std::string& path);

// ".gpkg, .shp, .geojson, .dxf or .kml", for messages.
inline constexpr const char* kGisEndings = ".gpkg, .shp, .geojson, .dxf or .kml";

// Whether the format stores positions as longitude and latitude only.
inline bool NeedsCrs(TGisFormat format) { return format == TGisFormat::Kml; }

struct TGisExportOptions {
  std::string CrsWkt;      // empty: none
  int32_t IndexEvery = 0;  // lines only; 0: no "index" field
  int32_t FirstIndex = 0;  // the first index level (index_levels.h)
};

// Stages path (and its sidecar files) in files. Throws EOutputError when
// GDAL fails, std::invalid_argument for KML without a CRS, and
// EGisUnavailable without the GIS plugin (gis_plugin.h), which GDAL runs in.
void WriteBandsFile(TSaveFileSet& files, const std::string& path, const TContourMap& map,
                    const TGisExportOptions& options);
// lines index lineMap's nodes (MapLines: the drawn map's, or clipped to a boundary).
void WriteLinesFile(TSaveFileSet& files, const std::string& path, const TContourMap& lineMap,
                    const std::vector<TContourLine>& lines, const TGisExportOptions& options);
