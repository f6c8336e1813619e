/*
 * Finds the GIS plugin, loads it with dlopen and hands out its table of functions. GisPlugin runs
 * the search once, inside a static's initialisation, and every later call gets the same table or
 * the same failure text.
 */
#include "app/files/gis_plugin.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::string kNotInstalled = "GIS support is not installed: ";

// The folder of the running program ("" when the system does not say).
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::vector<std::string> PluginPaths() {
  // A variable set to an empty text counts as unset.
  const char* chosen = std::getenv("CONTOURPLOT_GIS_PLUGIN");
  if (chosen && *chosen) return {chosen};
  const std::filesystem::path folder = ProgramFolder();
  return {(folder / CONTOURPLOT_GIS_PLUGIN_NAME).string(),
          (folder / CONTOURPLOT_GIS_PLUGIN_DIR / CONTOURPLOT_GIS_PLUGIN_NAME)
              .lexically_normal()
              .string()};
}

}  // namespace

const ContourplotGisApi& LoadGisPlugin(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::error_code error;
    // A path that cannot be examined is passed over like a missing one; the first that exists
    // decides, and if it fails to load, the later ones are not tried.
    if (!std::filesystem::exists(path, error)) continue;
    // RTLD_NOW makes unresolved functions fail here, with a message, rather than at some later
    // call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) throw EGisUnavailable(kNotInstalled + path + " cannot be loaded: " + dlerror());
    using TEntry = const ContourplotGisApi* (*)();
    const auto entry = reinterpret_cast<TEntry>(dlsym(module, CONTOURPLOT_GIS_ENTRY));
    const ContourplotGisApi* api = entry ? entry() : nullptr;
    if (!api || api->Version != CONTOURPLOT_GIS_API_VERSION) {
      dlclose(module);
      throw EGisUnavailable(kNotInstalled + path + " is not this program's GIS plugin");
    }
    // Never unloaded: GDAL keeps its drivers to the end of the process.
    return *api;
  }
  std::string places;
  for (const std::string& path : paths) places += (places.empty() ? "" : " or ") + path;
  throw EGisUnavailable(kNotInstalled + "no " + places);
}

const ContourplotGisApi& GisPlugin() {
  struct TLoaded {
    const ContourplotGisApi* Api = nullptr;
    std::string Failure;
  };
  // The failure is caught and stored because an exception leaving the initialiser would make the
  // next call search again.
  static const TLoaded loaded = [] {
    try {
      return TLoaded{&LoadGisPlugin(PluginPaths()), {}};
    } catch (const EGisUnavailable& error) {
      return TLoaded{nullptr, error.what()};
    }
  }();
  if (!loaded.Api) throw EGisUnavailable(loaded.Failure);
  return *loaded.Api;
}
