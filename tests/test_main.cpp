#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Tests run headless: no display exists when they are discovered or run.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The GIS plugin of this build; the programs the tests start find it too.
  setenv("CONTOURPLOT_GIS_PLUGIN", CONTOURPLOT_GIS_PLUGIN_BUILT, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
