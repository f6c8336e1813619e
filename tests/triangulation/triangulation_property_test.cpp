// Seeded point sets at every scale and in awkward layouts: the exact
// in-circle decision must give a sound Delaunay triangulation of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "tests/support/point_layouts.h"
#include "triangulation/triangulate.h"

namespace {

struct Layout {
  std::string name;
  std::function<TPointList(std::mt19937_64&)> make;
};

// n points uniform in [x0, x0 + range] x [y0, y0 + range].
Layout Uniform(long double range, long double x0, long double y0, int n) {
  return {"uniform, range " + std::to_string(static_cast<double>(range)) + ", offset " +
              std::to_string(static_cast<double>(x0)),
          [=](std::mt19937_64& random) {
            return test_support::ToPointList(test_support::Uniform(random, n, range, x0, y0));
          }};
}

// A side x side grid with the given spacing, row by row or shuffled.
Layout Grid(long double spacing, long double x0, long double y0, int side, bool shuffled) {
  return {"grid, spacing " + std::to_string(static_cast<double>(spacing)) +
              (shuffled ? ", shuffled" : ", row by row"),
          [=](std::mt19937_64& random) {
            return test_support::ToPointList(
                test_support::Grid(random, side, spacing, shuffled, x0, y0));
          }};
}

// A side x side grid typed in decimals: (origin + i) / divisor, shuffled.
Layout DecimalGrid(int64_t origin, long double divisor, int side) {
  return {"decimal grid, origin " + std::to_string(origin) + " / " +
              std::to_string(static_cast<double>(divisor)),
          [=](std::mt19937_64& random) {
            const auto x0 = static_cast<long double>(origin);
            return test_support::ToPointList(
                test_support::Grid(random, side, 0.0L, true, x0, 2 * x0, divisor));
          }};
}

// Clusters of near-duplicates 1e-7 apart inside a 100-unit square.
Layout Clusters(int clusters, int perCluster) {
  return {"clusters of near-duplicates", [=](std::mt19937_64& random) {
            return test_support::ToPointList(
                test_support::NearDuplicates(random, clusters, perCluster));
          }};
}

// Points on a circle, some with a twin one unit in the last place away:
// nearly cocircular, with needle triangles whose centres cancel badly.
Layout CircleWithTwins(long double radius, long double x0, long double y0, int n) {
  return {"circle with one-ulp twins, radius " + std::to_string(static_cast<double>(radius)),
          [=](std::mt19937_64& random) {
            return test_support::ToPointList(test_support::Circle(random, n, radius, x0, y0));
          }};
}

// Small integers: many collinear and cocircular points, and exact repeats.
Layout SmallIntegers(int n, int size) {
  return {"small integers", [=](std::mt19937_64& random) {
            return test_support::ToPointList(test_support::SmallIntegers(random, n, size));
          }};
}

TEST(TriangulationProperty, SoundDelaunayTriangulationAtEveryScale) {
  const std::vector<Layout> layouts = {
      Uniform(1.0E-6L, 0, 0, 120),
      Uniform(1.0E-3L, 0, 0, 120),
      Uniform(1.0L, 0, 0, 120),
      Uniform(1000.0L, 0, 0, 120),
      Uniform(1.0E7L, 0, 0, 120),
      Uniform(1.0E-6L, 500000, 5000000, 120),
      Uniform(1.0L, 500000, 5000000, 120),
      Uniform(1000.0L, 500000, 5000000, 120),
      Uniform(1.0E7L, -3.0E7L, 1.0E7L, 120),
      Grid(1.0L, 0, 0, 11, false),
      Grid(0.1L, 0.3L, 0.7L, 11, true),
      Grid(1.0E-6L, 500000, 5000000, 11, true),
      Grid(1.0E5L, 500000, 5000000, 11, false),
      DecimalGrid(0, 10.0L, 11),
      DecimalGrid(123456, 100.0L, 11),
      DecimalGrid(5000000, 1000.0L, 11),
      Clusters(30, 4),
      CircleWithTwins(1000.0L, 0, 0, 11),
      CircleWithTwins(0.01L, 0, 0, 14),
      CircleWithTwins(1.0L, 500000, 5000000, 23),
      SmallIntegers(80, 6),
      SmallIntegers(120, 40),
  };
  std::mt19937_64 random(987654321);
  for (const Layout& layout : layouts)
    for (int trial = 0; trial < 3; ++trial) {
      const TPointList points = layout.make(random);
      const std::unique_ptr<TPointList> before = points.Clone();
      const std::string where = layout.name + ", trial " + std::to_string(trial);

      std::unique_ptr<TVoronoiDiagram> diagram;
      ASSERT_NO_THROW(diagram = BuildVoronoiDiagram(points)) << where;
      ASSERT_TRUE(checks::IsDelaunayDiagram(*diagram)) << where;

      // The rows are the diagram's triangles without a corner, in slot order.
      const std::unique_ptr<TLongIntTable> rows = Triangulate(points);
      int32_t r = 0;
      for (int32_t v = 0; v < diagram->VertexList().Count(); ++v) {
        const TVertex V = diagram->VertexList().Items(v);
        if (V.Points[0] < 4 || V.Points[1] < 4 || V.Points[2] < 4) continue;
        ASSERT_LT(r, rows->RowCount()) << where;
        for (int32_t c = 0; c < 3; ++c) ASSERT_EQ(rows->Get(r, c), V.Points[c] - 4) << where;
        EXPECT_GT(exact::Orient2D(points.Items(rows->Get(r, 0)), points.Items(rows->Get(r, 1)),
                                  points.Items(rows->Get(r, 2))),
                  0)
            << where;
        ++r;
      }
      EXPECT_EQ(r, rows->RowCount()) << where;
      EXPECT_TRUE(checks::SameBits(points, *before)) << where;
    }
}

}  // namespace
