// The GIS plugin (app/gis/gis_plugin_api.h), the part of the program that
// links GDAL, loaded on the first GIS file read or written or CRS read, so
// that runs without one start without GDAL's libraries.
//
// Where it is looked for: $CONTOURPLOT_GIS_PLUGIN alone when set (the module
// file; the tests' build sets it); else beside the program (the build tree),
// then where the program is installed to find it (bin/../lib/contourplot).
// It is loaded once, by whichever thread asks first, and stays loaded; a
// failure to load is kept too: every GIS operation then throws
// EGisUnavailable, and everything else goes on as before.
#pragma once

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/gis/gis_plugin_api.h"

// "GIS support is not installed: <what is missing>".
class EGisUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The plugin, loaded on the first call; throws EGisUnavailable.
const ContourplotGisApi& GisPlugin();

// The first of paths that exists, loaded: GisPlugin()'s search, given the
// places to look. Throws EGisUnavailable naming them (or the one that exists
// but does not load, and why).
const ContourplotGisApi& LoadGisPlugin(const std::vector<std::string>& paths);

// A text the plugin made, given back to it when this goes.
using TGisText = std::unique_ptr<char, void (*)(char*)>;

// After a call (made first: message is its output): a failure throws Error
// with the plugin's message, running out of memory std::bad_alloc.
template <typename Error>
void ThrowOnGisFailure(const ContourplotGisApi& gis, ContourplotGisStatus status, char* message) {
  const TGisText owned(message, gis.FreeText);
  if (status == kGisOutOfMemory) throw std::bad_alloc();
  if (status != kGisOk) throw Error(owned ? owned.get() : "");
}
