// FillConvexHull against the whole re-triangulation it replaced: every
// distinct point swept over the hull, the given rows' edges put back, the
// triangles the rows lack added. Where corners of added triangles lie on one
// circle the sweep's diagonals are a free choice, so the reference's are
// made a fan from each such polygon's first corner in X, then Y order (here
// by brute force); after that the two must add the same triangles, in seeded
// layouts of every awkward kind. On the small layouts every added triangle's
// circle is also checked against every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

#include "tests/support/point_layouts.h"
#include "tests/triangulation/hull_fill_layouts.h"
#include "triangulation/exact_predicates.h"
#include "triangulation/fast_triangulation.h"
#include "triangulation/hull_fill.h"
#include "triangulation/hull_sweep.h"
#include "triangulation/triangulate.h"
#include "triangulation/wide_predicates.h"

namespace {

using test_support::Points;
using test_support::ReferenceRows;
using Row = std::array<int32_t, 3>;
using Rows = std::vector<Row>;

Row LowestFirst(const Row& r) {
  const int32_t k = static_cast<int32_t>(std::min_element(r.begin(), r.end()) - r.begin());
  return {r[k], r[(k + 1) % 3], r[(k + 2) % 3]};
}

Row Sorted(Row r) {
  std::sort(r.begin(), r.end());
  return r;
}

bool Wide(const Points& points) {
  exact::wide::TChoice choice;
  for (const TFloatPoint& p : points) choice.See(p);
  return choice.Wide();
}

int InCircle(bool wide, const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
             const TFloatPoint& d) {
  return wide ? exact::wide::InCircle(a, b, c, d) : exact::InCircle(a, b, c, d);
}

// Every distinct point swept, the rows' edges forced in, and the triangles
// the rows lack.
Rows WholeSweepAdded(const Points& points, const Rows& rows) {
  THullSweep sweep(points, Wide(points));
  std::vector<int32_t> all(points.size());
  std::iota(all.begin(), all.end(), 0);
  if (!sweep.Run(SweepOrder(points, all))) return {};
  for (const Row& r : rows)
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(sweep.Force(r[k], r[(k + 1) % 3]));
  std::vector<Row> given;
  for (const Row& r : rows) given.push_back(Sorted(r));
  std::sort(given.begin(), given.end());
  Rows added;
  for (const THullTriangle& t : sweep.Triangles())
    if (!std::binary_search(given.begin(), given.end(), Sorted(t.Corners)))
      added.push_back(t.Corners);
  return added;
}

// Flips, until none is left, every diagonal between two added triangles on
// one circle that misses the first corner (X, then Y) of its quadrilateral.
Rows FanOnCircles(const Points& points, Rows added) {
  const bool wide = Wide(points);
  const auto before = [&](int32_t a, int32_t b) {
    return points[a].X < points[b].X || (points[a].X == points[b].X && points[a].Y < points[b].Y);
  };
  for (bool flipped = true; flipped;) {
    flipped = false;
    std::map<std::pair<int32_t, int32_t>, size_t> byEdge;
    for (size_t t = 0; t < added.size(); ++t)
      for (int k = 0; k < 3; ++k) byEdge[{added[t][k], added[t][(k + 1) % 3]}] = t;
    for (const auto& [edge, t] : byEdge) {
      const auto across = byEdge.find({edge.second, edge.first});
      if (across == byEdge.end()) continue;
      const int32_t a = edge.first, b = edge.second;
      const Row& first = added[t];
      const Row& second = added[across->second];
      const int32_t c = first[0] + first[1] + first[2] - a - b;
      const int32_t d = second[0] + second[1] + second[2] - a - b;
      const int32_t lowest = std::min({a, b, c, d}, before);
      if (lowest == a || lowest == b) continue;
      if (InCircle(wide, points[a], points[b], points[c], points[d]) != 0) continue;
      added[t] = {a, d, c};
      added[across->second] = {d, b, c};
      flipped = true;
      break;
    }
  }
  return added;
}

// How many edges two of the triangles share with all four corners on one circle.
size_t CocircularEdges(const Points& points, const Rows& triangles) {
  const bool wide = Wide(points);
  std::map<std::pair<int32_t, int32_t>, int32_t> apexOf;
  for (const Row& t : triangles)
    for (int k = 0; k < 3; ++k) apexOf[{t[k], t[(k + 1) % 3]}] = t[(k + 2) % 3];
  size_t count = 0;
  for (const auto& [edge, apex] : apexOf) {
    const auto other = apexOf.find({edge.second, edge.first});
    if (edge.first < edge.second && other != apexOf.end())
      count += InCircle(wide, points[edge.first], points[edge.second], points[apex],
                        points[other->second]) == 0;
  }
  return count;
}

Rows Canonical(Rows rows) {
  for (Row& r : rows) r = LowestFirst(r);
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(FillConvexHullDifferential, AddsWhatTheWholeSweepAddsUpToTheFanRule) {
  size_t added = 0, layouts = 0, tied = 0;
  for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
    for (const test_support::THullLayout& layout : test_support::SeededHullLayouts(seed)) {
      SCOPED_TRACE(layout.Name + " seed " + std::to_string(seed));
      const Rows given = ReferenceRows(layout.Data);
      const Rows filled = FillConvexHull(layout.Data, given);
      ASSERT_TRUE(std::equal(given.begin(), given.end(), filled.begin()));
      const Rows mine(filled.begin() + static_cast<ptrdiff_t>(given.size()), filled.end());
      // Already in the canonical order, and the fast rows fill the same.
      EXPECT_EQ(Canonical(mine), mine);
      EXPECT_EQ(FillConvexHull(layout.Data, FastTriangulate(layout.Data)), filled);
      const Rows whole = WholeSweepAdded(layout.Data, given);
      const Rows fanned = Canonical(FanOnCircles(layout.Data, whole));
      EXPECT_EQ(mine, fanned);
      tied += CocircularEdges(layout.Data, mine);
      added += mine.size();
      ++layouts;
    }
  }
  EXPECT_GT(added, 2 * layouts);  // the layouts do leave pockets
  EXPECT_GT(tied, 20u);           // and the rule for ties has choices to make
}

TEST(FillConvexHullDifferential, AddedCirclesHoldNoPoint) {
  for (const test_support::THullLayout& layout : test_support::SeededHullLayouts(9)) {
    SCOPED_TRACE(layout.Name);
    const bool wide = Wide(layout.Data);
    const Rows given = ReferenceRows(layout.Data);
    const Rows filled = FillConvexHull(layout.Data, given);
    for (size_t t = given.size(); t < filled.size(); ++t) {
      const Row& r = filled[t];
      for (const TFloatPoint& p : layout.Data)
        ASSERT_LE(InCircle(wide, layout.Data[r[0]], layout.Data[r[1]], layout.Data[r[2]], p), 0);
    }
  }
}

}  // namespace
