/*
 * Holds the GDAL state that every caller relies on: drivers are registered once per process, a
 * scope object pushes a quiet error handler and pops it again, and the CRS reader uses both to
 * turn a user's text into WKT or throw with GDAL's own message.
 */
#include "app/gis/gdal_session.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_spatialref.h>

#include <mutex>
#include <stdexcept>

void EnsureGdalDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

TGdalErrors::TGdalErrors() {
  CPLPushErrorHandler(CPLQuietErrorHandler);
  // Clears an error left by an earlier call, which Message() would otherwise report as new.
  CPLErrorReset();
}

TGdalErrors::~TGdalErrors() { CPLPopErrorHandler(); }

std::string TGdalErrors::Message() {
  const char* message = CPLGetLastErrorMsg();
  return message ? message : "";
}

std::string GdalCrsWkt(const std::string& text) {
  EnsureGdalDrivers();
  TGdalErrors errors;
  OGRSpatialReference crs;
  // A CRS is text here: no file is opened and no server asked.
  if (text.empty() ||
      crs.SetFromUserInput(
          text.c_str(), OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS_get()) != OGRERR_NONE)
    throw std::runtime_error("bad --crs '" + text +
                             "': not a coordinate reference system GDAL can read" +
                             (errors.Message().empty() ? "" : " (" + errors.Message() + ")"));
  // exportToWkt allocates this buffer, so it is copied and released with CPLFree before the empty
  // check can throw.
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
  crs.exportToWkt(&wkt, options);
  std::string result = wkt ? wkt : "";
  CPLFree(wkt);
  if (result.empty())
    throw std::runtime_error("bad --crs '" + text + "': GDAL cannot write it as WKT");
  return result;
}
