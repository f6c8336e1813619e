/*
 * Recognises GIS files by their ending and has the GIS plugin turn a chosen point layer into CSV
 * text and a CRS, copying both out of the plugin's C strings.
 */
#include "app/files/gis_points.h"

#include <array>
#include <cctype>

#include "app/files/data_file.h"
#include "app/files/gis_plugin.h"

namespace {

constexpr std::array<std::string_view, 6> kGisEndings = {".gpkg", ".shp", ".geojson",
                                                         ".json", ".kml", ".gml"};

}  // namespace

bool IsGisDataPath(std::string_view path) {
  for (std::string_view ending : kGisEndings) {
    // A path no longer than the ending is passed over: the substr start below cannot wrap under
    // zero, and a bare ".shp" does not count.
    if (path.size() <= ending.size()) continue;
    const std::string_view tail = path.substr(path.size() - ending.size());
    bool same = true;
    for (size_t i = 0; i < ending.size(); ++i)
      same = same && std::tolower(static_cast<unsigned char>(tail[i])) == ending[i];
    if (same) return true;
  }
  return false;
}

TGisPointsText ReadGisPoints(const std::string& path, const TGisLayerChoice& choice) {
  const ContourplotGisApi& gis = GisPlugin();
  char* text = nullptr;
  char* crsWkt = nullptr;
  char* error = nullptr;
  const ContourplotGisStatus status = gis.ReadPoints(
      path.c_str(), choice.Layer.c_str(), choice.ValueField.c_str(), &text, &crsWkt, &error);
  ThrowOnGisFailure<EDataFileError>(gis, status, error);
  // Owned before the copies are made, so both go back through FreeText.
  const TGisText ownedText(text, gis.FreeText), ownedCrs(crsWkt, gis.FreeText);
  return {ownedText.get(), ownedCrs.get()};
}
