#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Tests run headless: no display exists when they are discovered or run.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
