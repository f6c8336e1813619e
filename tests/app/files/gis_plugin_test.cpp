// Finding and loading the GIS plugin: the one this build made loads and
// answers; a place with none, a file that is no module and a module that is
// not the plugin are each refused with a message that names them.
#include "app/files/gis_plugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/files/gis_crs.h"

namespace {

// Where the test's own build put the plugin (tests/test_main.cpp).
std::string BuiltPlugin() {
  const char* path = std::getenv("CONTOURPLOT_GIS_PLUGIN");
  return path ? path : "";
}

// The full path of a shared library that is not the plugin.
std::string SomeOtherLibrary() {
  void* library = dlopen("libm.so.6", RTLD_NOW);
  link_map* map = nullptr;
  if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) return {};
  return map->l_name;
}

TEST(GisPlugin, TheBuiltPluginLoadsAndReadsACrs) {
  ASSERT_FALSE(BuiltPlugin().empty());
  const ContourplotGisApi& gis = LoadGisPlugin({"/nonexistent/contourplot-gis.so", BuiltPlugin()});
  EXPECT_EQ(gis.Version, uint32_t{CONTOURPLOT_GIS_API_VERSION});
  EXPECT_EQ(&GisPlugin(), &gis);
  EXPECT_NE(CrsWkt("EPSG:4326").find("WGS 84"), std::string::npos);
}

TEST(GisPlugin, WhatCannotBeLoadedIsNamed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string text = dir.filePath("contourplot-gis.so").toStdString();
  QFile file(QString::fromStdString(text));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a module\n");
  file.close();
  const std::string other = SomeOtherLibrary();
  ASSERT_FALSE(other.empty());
  const std::string missing = dir.filePath("nowhere/contourplot-gis.so").toStdString();

  struct Case {
    std::vector<std::string> paths;
    std::string message;
  } cases[] = {
      {{missing, "/nonexistent/x.so"}, "no " + missing + " or /nonexistent/x.so"},
      {{missing, text}, text + " cannot be loaded: "},
      {{other}, other + " is not this program's GIS plugin"},
  };
  for (const Case& c : cases) {
    try {
      LoadGisPlugin(c.paths);
      ADD_FAILURE() << "loaded " << c.paths.back();
    } catch (const EGisUnavailable& error) {
      EXPECT_EQ(std::string(error.what()).rfind("GIS support is not installed: " + c.message, 0),
                0u)
          << error.what();
    }
  }
}

}  // namespace
