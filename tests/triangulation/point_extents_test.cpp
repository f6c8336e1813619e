// The point box and the point count both triangulations check first.
#include "triangulation/point_extents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each case reads its points through the index callback; for mixed signs, X values 1, -5, 4 give
// -5 to 4 and Y values 2, 7, -1 give -1 to 7.
TEST(PointExtents, SmallestAndLargestByStrictComparison) {
  // Comparisons with NaN are false, so a NaN after the first point cannot replace a bound.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<TFloatPoint> points;
    long double minX, maxX, minY, maxY;
  } cases[] = {
      {"one point", {{3, -4}}, 3, 3, -4, -4},
      {"mixed signs", {{1, 2}, {-5, 7}, {4, -1}}, -5, 4, -1, 7},
      {"a later NaN never enters", {{1, 2}, {nan, nan}, {0, 3}}, 0, 1, 2, 3},
  };
  for (const Case& c : cases) {
    const TPointExtents box = PointExtentsOf(static_cast<int64_t>(c.points.size()),
                                             [&](int64_t i) { return c.points[i]; });
    EXPECT_EQ(box.MinX, c.minX) << c.name;
    EXPECT_EQ(box.MaxX, c.maxX) << c.name;
    EXPECT_EQ(box.MinY, c.minY) << c.name;
    EXPECT_EQ(box.MaxY, c.maxY) << c.name;
  }
  // The first point's -0 stays: +0 is neither smaller nor larger.
  const std::vector<TFloatPoint> zeros = {{-0.0L, -0.0L}, {0.0L, 0.0L}};
  const TPointExtents box = PointExtentsOf(2, [&](int64_t i) { return zeros[i]; });
  // EXPECT_EQ would pass for either zero, since -0 == +0, so the sign bit itself is read.
  EXPECT_TRUE(std::signbit(box.MinX) && std::signbit(box.MaxX) && std::signbit(box.MaxY));
}

TEST(PointExtents, CountOutsideOneToMostFailsWithItsMessage) {
  // Both bounds are inclusive: one point passes even when the most is 1.
  EXPECT_NO_THROW(CheckPointCount(1, 1));
  struct Case {
    // Needs 64 bits, because 3000000000 is above the int32_t limit of 2147483647.
    int64_t count, most;
    const char* message;
  } cases[] = {
      {0, 10, "There are no data points to triangulate"},
      {11, 10, "Too many data points to triangulate: 11 given, at most 10 possible"},
      {3000000000, 1073741822,
       "Too many data points to triangulate: 3000000000 given, at most 1073741822 possible"},
  };
  for (const Case& c : cases) {
    try {
      CheckPointCount(c.count, c.most);
      // Reached only when the check returns normally; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no error for " << c.count;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
