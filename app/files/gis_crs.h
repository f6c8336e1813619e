// A coordinate reference system as GDAL reads it, through the GIS plugin
// (gis_plugin.h): the first use loads GDAL.
#pragma once

#include <stdexcept>
#include <string>

// A coordinate reference system GDAL cannot read; the message quotes it.
class ECrsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The WKT of a CRS given as "EPSG:n", WKT or PROJ text (no files, no
// network); throws ECrsError, and EGisUnavailable without the plugin.
std::string CrsWkt(const std::string& text);
