#include "triangulation/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "platform/float_errors.h"

namespace {

using Rows = std::vector<std::vector<int32_t>>;

TPointList Points(std::initializer_list<TFloatPoint> points) {
  TPointList list;
  for (const TFloatPoint& p : points) list.Add(p);
  return list;
}

Rows RowsOf(const TLongIntTable& table) {
  EXPECT_EQ(table.ColCount(), 3);
  Rows rows;
  for (int32_t r = 0; r < table.RowCount(); ++r)
    rows.push_back({table.Get(r, 0), table.Get(r, 1), table.Get(r, 2)});
  return rows;
}

const InCirclePolicy kBothPolicies[] = {InCirclePolicy::Exact, InCirclePolicy::FixedSlack};

// Several of these hinge on exact ties counting as inside; both policies
// must give the same rows.
TEST(Triangulate, KnownLayoutsGiveTheirRowsInSlotOrder) {
  struct Case {
    const char* name;
    TPointList points;
    Rows rows;
  };
  const Case cases[] = {
      {"five default points",
       Points({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}}),
       {{3, 0, 4}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}}},
      {"repeated point takes the earlier one's place",
       Points({{0, 0}, {10, 0}, {5, 5}, {10, 0}}),
       {{2, 0, 3}}},
      {"thin triangle along the hull is left out",
       Points({{72, 97}, {8, 32}, {15, 63}, {97, 57}, {60, 83}}),
       {{3, 0, 4}, {2, 1, 4}, {1, 3, 4}}},
      {"two points", Points({{0, 0}, {3, 7}}), {}},
      {"points on a slanted line", Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), {}},
      // One insertion here deletes six triangles: the new triangles' slots,
      // and so the row order, follow the breadth-first order of the deletions
      // (scanning each triangle's neighbours 0, 1, 2).
      {"six deletions at once, rows in breadth-first order",
       Points({{6, 4},
               {1, 67},
               {1, 6},
               {14, 6},
               {22, 93},
               {5, 8},
               {75, 82},
               {53, 70},
               {44, 4},
               {0, 58}}),
       {{5, 3, 9},
        {3, 8, 9},
        {8, 7, 9},
        {2, 5, 9},
        {7, 1, 9},
        {2, 0, 5},
        {0, 3, 5},
        {6, 4, 7},
        {4, 1, 7},
        {6, 7, 8},
        {3, 0, 8}}},
  };
  for (InCirclePolicy policy : kBothPolicies)
    for (const Case& c : cases) {
      const std::unique_ptr<TLongIntTable> table = Triangulate(c.points, policy);
      EXPECT_EQ(RowsOf(*table), c.rows) << c.name << ", policy " << static_cast<int>(policy);
    }
}

TEST(Triangulate, AllPointsOnOneXOrOneYFailOnTheFirstPoint) {
  struct Case {
    const char* name;
    TPointList points;
  };
  const Case cases[] = {
      {"one point", Points({{3, 4}})},
      {"equal points", Points({{3, 4}, {3, 4}})},
      {"one X", Points({{0, 0}, {0, 5}, {0, 9}})},
      {"one Y", Points({{1, 2}, {4, 2}})},
  };
  for (InCirclePolicy policy : kBothPolicies)
    for (const Case& c : cases) {
      try {
        Triangulate(c.points, policy);
        ADD_FAILURE() << c.name << ": no error";
      } catch (const platform::FloatError& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation") << c.name;
      }
    }
  // The rectangle of (0, 0), (0, 5), (0, 9) has no width: the first
  // insertion already meets two equal corners.
  TVoronoiDiagram diagram(0, -4.5L, 0, 13.5L);
  EXPECT_THROW(diagram.AddPoint({0, 0}), platform::FloatError);
  EXPECT_EQ(diagram.VertexList().Count(), 2);
}

TEST(Triangulate, EmptyAndOverfullListsFailClearly) {
  try {
    Triangulate(TPointList());
    ADD_FAILURE() << "no error for an empty list";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "There are no data points to triangulate");
  }
  TPointList many;
  for (int32_t i = 0; i <= kMaxTriangulatedPoints; ++i) many.Add({static_cast<long double>(i), 0});
  EXPECT_THROW(Triangulate(many), std::runtime_error);
}

// Reported case: points a few thousandths apart. The fixed slack deletes six
// triangles for the fourth point, whose outline has only four edges.
TEST(Triangulate, PointsThousandthsApartKeepEveryPoint) {
  const TPointList points =
      Points({{0.007L, 0.006L}, {0.009L, 0.005L}, {0.005L, 0.009L}, {0.008L, 0.005L}});
  const std::unique_ptr<TVoronoiDiagram> diagram = BuildVoronoiDiagram(points);
  EXPECT_TRUE(checks::IsDelaunayDiagram(*diagram));
  EXPECT_EQ(RowsOf(*diagram->GetTriangles()), (Rows{{1, 0, 3}}));

  try {
    Triangulate(points, InCirclePolicy::FixedSlack);
    ADD_FAILURE() << "the fixed slack was expected to break the hole";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(
        std::string(e.what()).find("deleted 6 triangles, but the outline of the hole has only 4"),
        std::string::npos)
        << e.what();
  }
}

// Reported case: a fourth point a millionth from the second, in line with
// it and the first. The fixed slack makes a triangle of three points on one
// line and the centre divides 0 by 0.
TEST(Triangulate, NearDuplicateInLineWithAnEdgeIsInserted) {
  const TPointList points = Points({{47, 66}, {56, 66}, {16, 91}, {56.000001111110973933L, 66}});
  const std::unique_ptr<TVoronoiDiagram> diagram = BuildVoronoiDiagram(points);
  EXPECT_TRUE(checks::IsDelaunayDiagram(*diagram));
  // Both triangles of data points have a rectangle corner in their circles.
  EXPECT_EQ(RowsOf(*diagram->GetTriangles()), Rows{});

  try {
    Triangulate(points, InCirclePolicy::FixedSlack);
    ADD_FAILURE() << "the fixed slack was expected to fail";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
}

// X spans one unit in the last place at 1.5: half of it rounds away, and
// the rectangle's left side must still pass left of the points.
TEST(Triangulate, RangeOfOneUnitInTheLastPlaceKeepsPointsOffTheSides) {
  const long double nextX = std::nextafter(1.5L, 2.0L);
  const TPointList points = Points({{1.5L, 0}, {nextX, 5}, {nextX, 2}});
  const std::unique_ptr<TVoronoiDiagram> diagram = BuildVoronoiDiagram(points);
  EXPECT_LT(diagram->PointList().Items(0).X, 1.5L);
  EXPECT_GT(diagram->PointList().Items(2).X, nextX);
  EXPECT_TRUE(checks::IsDelaunayDiagram(*diagram));
}

// Fuzzed case: X from 0 through a denormal 4.9e-4951 to 2.7e-899, Y up to
// 2560. The float expansions lose the denormal's products, the signs come
// out wrong and the fourth point's hole "deleted 5 triangles, but the
// outline of the hole has only 3 edges". Squares at scales beyond the float
// grid fell apart the same way. (Far down at 1e-4900 the circumcentres'
// own arithmetic fails, with its floating-point message.) Coordinates of such spread take the wide
// predicates and triangulate soundly.
TEST(Triangulate, CoordinatesOfExtremeSpreadTriangulateSoundly) {
  const std::vector<std::vector<TFloatPoint>> cases = {
      {{1.02E-901L, 0}, {0, 0}, {4.9E-4951L, 0}, {0, 0}, {2.6624E-899L, 2560}},
      {{0, 0},
       {1.0E-1300L, 0},
       {0, 1.0E-1300L},
       {1.0E-1300L, 1.0E-1300L},
       {4.0E-1301L, 3.0E-1301L}},
      {{0, 0},
       {1.0E-2000L, 0},
       {0, 3.0E-2000L},
       {2.0E-2000L, 2.0E-2000L},
       {1.0E-2000L, 1.0E-2000L}},
      {{1, 1}, {1.0E-4000L, 5}, {3, 1.0E-4000L}, {2, 2}, {7.0E-4000L, 6.0E-4000L}},
      {{0, 0}, {1.0E1300L, 0}, {0, 1.0E1300L}, {4.0E1299L, 3.0E1299L}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    TPointList points;
    for (const TFloatPoint& p : cases[i]) points.Add(p);
    std::unique_ptr<TVoronoiDiagram> diagram;
    try {
      diagram = BuildVoronoiDiagram(points);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "case " << i << ": " << e.what();
      continue;
    }
    EXPECT_TRUE(checks::IsDelaunayDiagram(*diagram)) << "case " << i;
  }
}

// On data at the scale people type (tens to thousands, a few decimals,
// integer grids) the exact decision never differs from the fixed slack: the
// diagrams agree to the last bit, centres included, and so do the rows and
// their order. (Grids typed in decimals can differ: 0.1 is no binary
// fraction, so their cells are cocircular only to within rounding; the slack
// takes such near-ties as ties, the exact test decides them.)
TEST(Triangulate, ExactDecisionMatchesFixedSlackOnOrdinaryData) {
  std::mt19937_64 random(31337);
  auto uniform = [&](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(random);
  };
  struct Layout {
    const char* name;
    int64_t low, high;  // coordinate range in units of 1 / divisor
    long double divisor;
  };
  const Layout layouts[] = {
      {"integers to 1000", 0, 1000, 1.0L},
      {"one decimal, tens", 100, 999, 10.0L},
      {"two decimals, hundreds", 10000, 99999, 100.0L},
      {"two decimals, thousands", 100000, 500000, 100.0L},
      {"integers in 20", 0, 20, 1.0L},
  };
  std::vector<TPointList> sets;
  for (const Layout& layout : layouts)
    for (int trial = 0; trial < 4; ++trial) {
      TPointList points;
      for (int i = 0; i < 150; ++i)
        points.Add({uniform(layout.low, layout.high) / layout.divisor,
                    uniform(layout.low, layout.high) / layout.divisor});
      sets.push_back(std::move(points));
    }
  for (long double spacing : {1.0L, 10.0L, 0.5L, 25.0L}) {
    TPointList grid;
    for (int row = 0; row < 14; ++row)
      for (int col = 0; col < 14; ++col) grid.Add({100 + col * spacing, 200 + row * spacing});
    sets.push_back(std::move(grid));
  }

  for (const TPointList& points : sets) {
    const auto exactDiagram = BuildVoronoiDiagram(points, InCirclePolicy::Exact);
    const auto slackDiagram = BuildVoronoiDiagram(points, InCirclePolicy::FixedSlack);
    const TVertexList& e = exactDiagram->VertexList();
    const TVertexList& s = slackDiagram->VertexList();
    ASSERT_EQ(e.Count(), s.Count());
    for (int32_t v = 0; v < e.Count(); ++v) {
      const TVertex a = e.Items(v), b = s.Items(v);
      ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.RadiusSq == b.RadiusSq) << "vertex " << v;
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(a.Points[k], b.Points[k]) << "vertex " << v;
        ASSERT_EQ(a.Neighbours[k], b.Neighbours[k]) << "vertex " << v;
      }
    }
    EXPECT_EQ(RowsOf(*Triangulate(points, InCirclePolicy::Exact)),
              RowsOf(*Triangulate(points, InCirclePolicy::FixedSlack)));
    EXPECT_TRUE(checks::IsDelaunayDiagram(*exactDiagram));
  }
}

}  // namespace
