/*
 * Checks how a data extent is fitted into a pixel box with one scale for both axes. The first test
 * compares exact frames, including inputs with no usable proportions, for which the whole box is
 * expected back. The second derives the scales from each returned frame and checks the properties
 * that must hold for every pairing of extent and box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/equal_scale.h"

namespace {

struct Case {
  const char* what;
  TDataExtent extent;
  TFrame box;
  TFrame frame;
};

TEST(EqualScaleFrame, CentresTheLargestFrameOfTheDataProportions) {
  const long double nan = std::nanl("");
  // In the first case height limits: 800 / 33 is less than 1077 / 31, so the frame is 800 high,
  // about 751.5 wide and starts near 162.8. With the whole float range, MaxX - MinX exceeds the
  // largest long double, yet a centred square is still expected.
  const Case cases[] = {
      {"31 x 33 km in a wide window",
       {734000, 765000, 4050000, 4083000},
       {0, 0, 1077, 800},
       {(1077 - 800 * 31 / 33.0L) / 2, 0, 800 * 31 / 33.0L, 800}},
      {"296 x 223 km at the default size",
       {0, 296000, 0, 223000},
       {0, 0, 337, 384},
       {0, 192 - 337 * 223 / 296.0L / 2, 337, 337 * 223 / 296.0L}},
      {"square data in a square box", {-1, 1, 5, 7}, {10, 20, 300, 300}, {10, 20, 300, 300}},
      {"square data in a tall box", {0, 1, 0, 1}, {0, 0, 200, 400}, {0, 100, 200, 200}},
      {"tall data", {0, 1, 0, 4}, {0, 0, 400, 400}, {150, 0, 100, 400}},
      {"wide data, box offset", {0, 10, 0, 1}, {5, 7, 100, 100}, {5, 52, 100, 10}},
      {"the whole float range",
       {-1.0E4932L, 1.0E4932L, -1.0E4932L, 1.0E4932L},
       {0, 0, 300, 200},
       {50, 0, 200, 200}},
      {"zero X range: fills the box", {3, 3, 0, 10}, {0, 0, 300, 200}, {0, 0, 300, 200}},
      {"zero Y range", {0, 10, 2, 2}, {0, 0, 300, 200}, {0, 0, 300, 200}},
      {"a single point", {1, 1, 1, 1}, {0, 0, 300, 200}, {0, 0, 300, 200}},
      {"NaN extent", {nan, 1, 0, 1}, {0, 0, 300, 200}, {0, 0, 300, 200}},
      {"empty box", {0, 1, 0, 2}, {0, 0, 0, 200}, {0, 0, 0, 200}},
  };
  for (const Case& c : cases) {
    const TFrame frame = EqualScaleFrame(c.extent, c.box);
    // EXPECT_NEAR works in double, hence the casts; the tolerance is in pixels.
    EXPECT_NEAR(static_cast<double>(frame.Left), static_cast<double>(c.frame.Left), 1e-9) << c.what;
    EXPECT_NEAR(static_cast<double>(frame.Top), static_cast<double>(c.frame.Top), 1e-9) << c.what;
    EXPECT_NEAR(static_cast<double>(frame.Width), static_cast<double>(c.frame.Width), 1e-9)
        << c.what;
    EXPECT_NEAR(static_cast<double>(frame.Height), static_cast<double>(c.frame.Height), 1e-9)
        << c.what;
  }
}

TEST(EqualScaleFrame, OneUnitOfXAndYTakeTheSameLength) {
  // Both ranges must be nonzero here, since the scales below divide by them.
  const TDataExtent extents[] = {{0, 296000, 0, 223000},
                                 {734000, 765000, 4050000, 4083000},
                                 {-0.001L, 0.002L, 7, 7.0005L},
                                 {0, 1.0E7L, 0, 1}};
  const TFrame boxes[] = {{0, 0, 337, 384}, {0, 0, 1077, 800}, {3, 4, 50, 2000}};
  for (const TDataExtent& e : extents)
    for (const TFrame& box : boxes) {
      const TFrame frame = EqualScaleFrame(e, box);
      const long double xScale = frame.Width / (e.MaxX - e.MinX);
      const long double yScale = frame.Height / (e.MaxY - e.MinY);
      EXPECT_NEAR(static_cast<double>(xScale / yScale), 1.0, 1e-12);
      EXPECT_GE(frame.Left, box.Left);
      EXPECT_GE(frame.Top, box.Top);
      // Left plus Width may round slightly past the box's edge, so the far sides get a small
      // allowance that the near sides do not.
      EXPECT_LE(frame.Left + frame.Width, box.Left + box.Width + 1e-9L);
      EXPECT_LE(frame.Top + frame.Height, box.Top + box.Height + 1e-9L);
      // fills the box one way, centred the other
      EXPECT_TRUE(frame.Width == box.Width || frame.Height == box.Height);
      // Left * 2 + Width is twice the centre, so equal sums mean equal margins on both sides.
      EXPECT_NEAR(static_cast<double>(frame.Left * 2 + frame.Width),
                  static_cast<double>(box.Left * 2 + box.Width), 1e-9);
      EXPECT_NEAR(static_cast<double>(frame.Top * 2 + frame.Height),
                  static_cast<double>(box.Top * 2 + box.Height), 1e-9);
    }
}

}  // namespace
