/*
 * Asks the GIS plugin for a CRS's WKT and copies it before the plugin's buffer is given back.
 */
#include "app/files/gis_crs.h"

#include "app/files/gis_plugin.h"

std::string CrsWkt(const std::string& text) {
  const ContourplotGisApi& gis = GisPlugin();
  char* wkt = nullptr;
  char* error = nullptr;
  const ContourplotGisStatus status = gis.CrsWkt(text.c_str(), &wkt, &error);
  ThrowOnGisFailure<ECrsError>(gis, status, error);
  return TGisText(wkt, gis.FreeText).get();
}
