// Points in from GIS: a point layer of any vector file GDAL reads
// (GeoPackage, Shapefile, GeoJSON, KML, GML) turned into the text of a
// plain data file, "X,Y,<value field>" and one point a line, each number
// written with the fewest digits that read back as the same double. The
// text then goes through the data file reader like any CSV, so a layer and
// the CSV of the same numbers give the same points, bit for bit.
//
// Which file is a GIS file is decided by its ending (IsGisDataPath); CSV
// and other text stay with the data file reader. The layer is the one named,
// else the first layer of points. The value is the field named, else the
// points' Z when they have one, else the layer's only numeric field; without
// one the error lists the fields to choose from. The layer's CRS comes along
// as WKT (empty when it has none).
#pragma once

#include <string>
#include <string_view>

struct TGisLayerChoice {
  std::string Layer;       // empty: the first point layer
  std::string ValueField;  // empty: Z, else the only numeric field
};

struct TGisPointsText {
  std::string Text;    // header "X,Y,<value>", then "x,y,value" lines
  std::string CrsWkt;  // the layer's CRS; empty: none
};

// Whether path's ending is one of .gpkg .shp .geojson .json .kml .gml (any case).
bool IsGisDataPath(std::string_view path);

// Throws EDataFileError naming the file (and the layer or field at fault),
// EGisUnavailable without the GIS plugin (gis_plugin.h), which GDAL runs in.
TGisPointsText ReadGisPoints(const std::string& path, const TGisLayerChoice& choice);
