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
            std::uniform_real_distribution<long double> unit(0.0L, 1.0L);
            TPointList points;
            for (int i = 0; i < n; ++i) points.Add({x0 + range * unit(random), y0 + range * unit(random)});
            return points;
          }};
}

// A side x side grid with the given spacing, row by row or shuffled.
Layout Grid(long double spacing, long double x0, long double y0, int side, bool shuffled) {
  return {"grid, spacing " + std::to_string(static_cast<double>(spacing)) +
              (shuffled ? ", shuffled" : ", row by row"),
          [=](std::mt19937_64& random) {
            std::vector<TFloatPoint> cells;
            for (int row = 0; row < side; ++row)
              for (int col = 0; col < side; ++col) cells.push_back({x0 + col * spacing, y0 + row * spacing});
            if (shuffled) std::shuffle(cells.begin(), cells.end(), random);
            TPointList points;
            for (const TFloatPoint& p : cells) points.Add(p);
            return points;
          }};
}

// A side x side grid typed in decimals: (origin + i) / divisor, shuffled.
Layout DecimalGrid(int64_t origin, long double divisor, int side) {
  return {"decimal grid, origin " + std::to_string(origin) + " / " +
              std::to_string(static_cast<double>(divisor)),
          [=](std::mt19937_64& random) {
            std::vector<TFloatPoint> cells;
            for (int64_t row = 0; row < side; ++row)
              for (int64_t col = 0; col < side; ++col)
                cells.push_back({(origin + col) / divisor, (2 * origin + row) / divisor});
            std::shuffle(cells.begin(), cells.end(), random);
            TPointList points;
            for (const TFloatPoint& p : cells) points.Add(p);
            return points;
          }};
}

// Clusters of near-duplicates 1e-7 apart inside a 100-unit square.
Layout Clusters(int clusters, int perCluster) {
  return {"clusters of near-duplicates", [=](std::mt19937_64& random) {
            std::uniform_real_distribution<long double> square(0.0L, 100.0L);
            std::uniform_int_distribution<int> step(-3, 3);
            TPointList points;
            for (int c = 0; c < clusters; ++c) {
              const TFloatPoint base{square(random), square(random)};
              points.Add(base);
              for (int k = 1; k < perCluster; ++k)
                points.Add({base.X + step(random) * 1.0E-7L, base.Y + step(random) * 1.0E-7L});
            }
            return points;
          }};
}

// Points on a circle, some with a twin one unit in the last place away:
// nearly cocircular, with needle triangles whose centres cancel badly.
Layout CircleWithTwins(long double radius, long double x0, long double y0, int n) {
  return {"circle with one-ulp twins, radius " + std::to_string(static_cast<double>(radius)),
          [=](std::mt19937_64& random) {
            std::bernoulli_distribution twin(0.3);
            TPointList points;
            for (int i = 0; i < n; ++i) {
              const long double angle = 6.283185307179586476925L * i / n;
              const TFloatPoint p{x0 + radius * std::cos(angle), y0 + radius * std::sin(angle)};
              points.Add(p);
              if (twin(random)) points.Add({std::nextafter(p.X, HUGE_VALL), p.Y});
            }
            points.Add({x0, y0});
            return points;
          }};
}

// Small integers: many collinear and cocircular points, and exact repeats.
Layout SmallIntegers(int n, int size) {
  return {"small integers", [=](std::mt19937_64& random) {
            std::uniform_int_distribution<int> coordinate(0, size);
            TPointList points;
            for (int i = 0; i < n; ++i)
              points.Add({static_cast<long double>(coordinate(random)),
                          static_cast<long double>(coordinate(random))});
            return points;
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
