// What every use of GDAL here shares: the drivers registered once, GDAL's
// own error printing silenced while we call it (its last message is kept for
// ours instead), and the reading of a coordinate reference system.
#pragma once

#include <stdexcept>
#include <string>

// Registers GDAL's drivers on first use; safe from any thread.
void EnsureGdalDrivers();

// While alive, GDAL's errors are kept instead of printed; Message() is the
// last one ("" when none).
class TGdalErrors {
 public:
  TGdalErrors();
  ~TGdalErrors();
  TGdalErrors(const TGdalErrors&) = delete;
  TGdalErrors& operator=(const TGdalErrors&) = delete;
  std::string Message() const;
};

// A coordinate reference system GDAL cannot read; the message quotes it.
class ECrsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The WKT of a CRS given as "EPSG:n", WKT or PROJ text (no files, no
// network); throws ECrsError.
std::string CrsWkt(const std::string& text);
