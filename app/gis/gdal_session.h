// What every use of GDAL in the plugin shares: the drivers registered once,
// GDAL's own error printing silenced while we call it (its last message is
// kept for ours instead), and the reading of a coordinate reference system.
// Failures are std::runtime_error with the whole message; the plugin's entry
// points (gis_plugin.cpp) pass them on as text.
#pragma once

#include <string>

// Registers GDAL's drivers on first use; safe from any thread.
void EnsureGdalDrivers();

// While alive, GDAL's errors are kept instead of printed; Message() is the
// last one on this thread ("" when none).
class TGdalErrors {
 public:
  TGdalErrors();
  ~TGdalErrors();
  TGdalErrors(const TGdalErrors&) = delete;
  TGdalErrors& operator=(const TGdalErrors&) = delete;
  static std::string Message();
};

// The WKT of a CRS given as "EPSG:n", WKT or PROJ text (no files, no
// network); the message of a failure quotes the text.
std::string GdalCrsWkt(const std::string& text);
