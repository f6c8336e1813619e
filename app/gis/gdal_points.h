// A point layer of any vector file GDAL reads, as the text of a plain data
// file: the choice of layer and value field, and the text's form, are those
// app/files/gis_points.h describes.
#pragma once

#include <string>

struct TGdalPoints {
  std::string Text;    // header "X,Y,<value>", then "x,y,value" lines
  std::string CrsWkt;  // the layer's CRS; empty: none
};

// Throws std::runtime_error "<path>: <what is wrong>"; layerName and
// valueFieldName "" choose by themselves.
TGdalPoints ReadGdalPoints(const std::string& path, const std::string& layerName,
                           const std::string& valueFieldName);
