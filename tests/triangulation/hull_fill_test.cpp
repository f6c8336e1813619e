// FillConvexHull on awkward layouts: the result covers the convex hull
// exactly (its area, and the count of triangles a triangulation of every
// distinct point must have), keeps the given rows first and unchanged, passes
// the exact in-circle test across every edge, and is the same for the rows of
// either triangulation engine.
#include "triangulation/hull_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "tests/support/point_layouts.h"
#include "tests/triangulation/hull_fill_layouts.h"
#include "triangulation/exact_predicates.h"
#include "triangulation/fast_triangulation.h"
#include "triangulation/triangulate.h"

namespace {

using test_support::Points;
using test_support::ReferenceRows;
using Rows = std::vector<std::array<int32_t, 3>>;

// The distinct points' convex hull, every point on its sides counted, by the
// monotone chain with exact turns.
struct THull {
  long double DoubleArea = 0;
  size_t OnBoundary = 0;
  size_t Distinct = 0;
};

THull HullOf(Points points) {
  std::sort(points.begin(), points.end(), [](const TFloatPoint& a, const TFloatPoint& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
  });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const TFloatPoint& a, const TFloatPoint& b) {
                             return a.X == b.X && a.Y == b.Y;
                           }),
               points.end());
  THull hull;
  hull.Distinct = points.size();
  // Strict chains give the corners; points on the sides are counted apart.
  std::vector<TFloatPoint> chain;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t start = chain.size();
    for (const TFloatPoint& p : points) {
      while (chain.size() >= start + 2 &&
             exact::Orient2D(chain[chain.size() - 2], chain.back(), p) <= 0)
        chain.pop_back();
      chain.push_back(p);
    }
    chain.pop_back();
    std::reverse(points.begin(), points.end());
  }
  for (size_t i = 0; i < chain.size(); ++i) {
    const TFloatPoint& a = chain[i];
    const TFloatPoint& b = chain[(i + 1) % chain.size()];
    hull.DoubleArea += a.X * b.Y - b.X * a.Y;
  }
  for (const TFloatPoint& p : points)
    for (size_t i = 0; i < chain.size(); ++i) {
      const TFloatPoint& a = chain[i];
      const TFloatPoint& b = chain[(i + 1) % chain.size()];
      const bool between = std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) &&
                           std::min(a.Y, b.Y) <= p.Y && p.Y <= std::max(a.Y, b.Y);
      if (exact::Orient2D(a, b, p) == 0 && between && !(p.X == b.X && p.Y == b.Y)) {
        ++hull.OnBoundary;
        break;
      }
    }
  return hull;
}

void ExpectDelaunayHull(const Points& points, const Rows& given, const Rows& filled) {
  // The given rows first, unchanged.
  ASSERT_GE(filled.size(), given.size());
  EXPECT_TRUE(std::equal(given.begin(), given.end(), filled.begin()));

  // Counter-clockwise, and each directed edge once.
  long double area = 0;
  std::map<std::pair<int32_t, int32_t>, int32_t> apexOf;
  for (const auto& t : filled) {
    ASSERT_GT(exact::Orient2D(points[t[0]], points[t[1]], points[t[2]]), 0);
    area += exact::Orient2DDeterminant(points[t[0]], points[t[1]], points[t[2]]);
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(apexOf.emplace(std::make_pair(t[k], t[(k + 1) % 3]), t[(k + 2) % 3]).second);
  }
  // The hull's area, and a triangle count of 2n - 2 - h: every distinct point used.
  const THull hull = HullOf(points);
  EXPECT_NEAR(static_cast<double>(area / hull.DoubleArea), 1.0, 1e-12);
  if (hull.DoubleArea > 0) {
    EXPECT_EQ(filled.size(), 2 * hull.Distinct - 2 - hull.OnBoundary);
  }

  // No point strictly inside the circle across any edge.
  for (const auto& [edge, apex] : apexOf) {
    const auto other = apexOf.find({edge.second, edge.first});
    if (other == apexOf.end()) continue;
    EXPECT_LE(exact::InCircle(points[edge.first], points[edge.second], points[apex],
                              points[other->second]),
              0);
  }
}

struct TLayout {
  std::string Name;
  Points Data;
};

std::vector<TLayout> Layouts() {
  test_support::Random random(20261217);
  std::vector<TLayout> layouts;
  layouts.push_back({"uniform", test_support::Uniform(random, 400, 100)});
  layouts.push_back({"grid_with_ties", test_support::Grid(random, 12, 1, true)});
  layouts.push_back({"decimal_grid", test_support::Grid(random, 9, 0, false, 0.1L, 0.3L, 10)});
  layouts.push_back({"small_integers", test_support::SmallIntegers(random, 300, 12)});
  layouts.push_back({"near_duplicates", test_support::NearDuplicates(random, 30, 5)});
  layouts.push_back({"circle", test_support::Circle(random, 40, 10, 3, 4)});
  // Long straight runs of points on the hull's sides, and a point inside.
  Points runs;
  for (int i = 0; i <= 20; ++i) {
    runs.push_back({static_cast<long double>(i), 0});
    runs.push_back({static_cast<long double>(i), 0.25L * i});
  }
  runs.push_back({15, 1});
  layouts.push_back({"collinear_runs", runs});
  // A thin sliver: everything near one line, so the classic run keeps little.
  Points sliver;
  for (int i = 0; i < 60; ++i)
    sliver.push_back({static_cast<long double>(i), 1.0E-3L * ((i * 37) % 11)});
  layouts.push_back({"sliver", sliver});
  // Points on the corners of their extents, and clusters far apart.
  Points clustered = {{0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}};
  for (const auto& p : test_support::Uniform(random, 50, 1, 10, 10)) clustered.push_back(p);
  for (const auto& p : test_support::Uniform(random, 50, 1, 900, 40)) clustered.push_back(p);
  layouts.push_back({"clusters_and_corners", clustered});
  // A triangle of three points with one nearly on a side.
  layouts.push_back({"three_and_one", {{0, 0}, {10, 0}, {5, 0.1L}, {5, 0.05L}}});
  // Repeats of points, the last copy used.
  layouts.push_back({"repeats", {{0, 0}, {4, 0}, {0, 0}, {2, 3}, {4, 0}, {2, 1}, {2, 3}}});
  return layouts;
}

TEST(FillConvexHull, CoversTheHullWithDelaunayTrianglesOnAwkwardLayouts) {
  size_t added = 0;
  for (const TLayout& layout : Layouts()) {
    SCOPED_TRACE(layout.Name);
    const Rows given = ReferenceRows(layout.Data);
    const Rows filled = FillConvexHull(layout.Data, given);
    added += filled.size() - given.size();
    ExpectDelaunayHull(layout.Data, given, filled);
    // The fast triangulation's rows are the same, and so is their fill.
    EXPECT_EQ(FillConvexHull(layout.Data, FastTriangulate(layout.Data)), filled);
  }
  EXPECT_GT(added, 20u);  // the layouts do leave triangles out
}

TEST(FillConvexHull, CoversTheHullWithDelaunayTrianglesOnSeededLayouts) {
  for (const uint64_t seed : {11u, 12u}) {
    for (const test_support::THullLayout& layout : test_support::SeededHullLayouts(seed)) {
      SCOPED_TRACE(layout.Name + " seed " + std::to_string(seed));
      const Rows given = ReferenceRows(layout.Data);
      ExpectDelaunayHull(layout.Data, given, FillConvexHull(layout.Data, given));
    }
  }
}

TEST(FillConvexHull, ScaledLayoutsNeedTheWidePredicates) {
  test_support::Random random(7);
  const Points points = test_support::Scaled(test_support::Uniform(random, 60, 1), 0x1p-4050L);
  const Rows given = FastTriangulate(points);
  const Rows filled = FillConvexHull(points, given);
  EXPECT_TRUE(std::equal(given.begin(), given.end(), filled.begin()));
  EXPECT_GE(filled.size(), given.size());
}

TEST(FillConvexHull, LeavesPointsOnOneLineAndNonFiniteOnesAlone) {
  const Points line = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_TRUE(FillConvexHull(line, {}).empty());
  const Points withNan = {{0, 0}, {1, 0}, {0, 1}, {NAN, 2}};
  const Rows rows = {{0, 1, 2}};
  EXPECT_EQ(FillConvexHull(withNan, rows), rows);
}

}  // namespace
