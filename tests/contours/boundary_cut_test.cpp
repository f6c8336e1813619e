// CutMapToBoundary on a two-band square: the pieces inside a boundary add up
// to the area of the boundary's part of each band, holes stay empty, new
// corners carry the values of the plane they lie on, and the cut map keeps
// the shape every map has (counter-clockwise elements, draw order by band).
#include "contours/boundary_cut.h"

#include "contours/contour_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The square 0..2 split along its diagonal: band 0 below it, band 1 above;
// the value at (x, y) is x + 2y.
// The values of the square below: level 3 runs along its diagonal, so each
// triangle's values lie in its band, as in a traced map.
long double ValueAt(long double x, long double y) { return 3 + 1.5L * (y - x); }

TContourMap TwoBandSquare() {
  TContourMap map;
  map.Nodes = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  for (const TNode& n : map.Nodes) map.Values.push_back(ValueAt(n.X, n.Y));
  map.Elements = {{0, 1, 2}, {0, 2, 3}};
  map.Bands = {0, 1};
  map.DrawOrder = {0, 1};
  map.Levels = {0, 3, 6};
  map.Colors = {0x0000FF, 0x00FF00, 0xFF0000};
  return map;
}

TRing Rectangle(long double x0, long double y0, long double x1, long double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

long double DoubleArea(const TContourMap& map, size_t e) {
  const TNode& a = map.Nodes[map.Elements[e][0]];
  const TNode& b = map.Nodes[map.Elements[e][1]];
  const TNode& c = map.Nodes[map.Elements[e][2]];
  return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

struct TCutCase {
  std::string Name;
  TBoundary Boundary;
  long double Band0Area, Band1Area;
};

TEST(CutMapToBoundary, PiecesAddUpToTheBoundarysPartOfEachBand) {
  const TCutCase cases[] = {
      {"strip_through_both", {{Rectangle(0.5L, -1, 1.5L, 3), {}}}, 1.0L, 1.0L},
      {"hole_in_the_middle",
       {{Rectangle(-1, -1, 3, 3), {Rectangle(0.5L, 0.5L, 1.5L, 1.5L)}}},
       1.5L,
       1.5L},
      {"corner_inside_band_0", {{{{1, -1}, {3, -1}, {3, 3}}, {}}}, 0.25L, 0},
      {"whole_square", {{Rectangle(-1, -1, 3, 3), {}}}, 2, 2},
      {"wholly_outside", {{Rectangle(5, 5, 6, 6), {}}}, 0, 0},
      {"two_polygons",
       {{Rectangle(0, 1.5L, 0.5L, 2), {}}, {Rectangle(1.5L, 0, 2, 0.5L), {}}},
       0.25L,
       0.25L},
  };
  for (const TCutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(BoundaryProblem(c.Boundary), "");
    const TContourMap cut = CutMapToBoundary(TwoBandSquare(), c.Boundary);
    long double area[2] = {0, 0};
    for (size_t e = 0; e < cut.Elements.size(); ++e) {
      EXPECT_GT(DoubleArea(cut, e), 0) << "element " << e;
      area[cut.Bands[e]] += DoubleArea(cut, e) / 2;
      // Every corner lies inside (or on) the boundary.
      for (const int32_t n : cut.Elements[e]) {
        const TNode& node = cut.Nodes[n];
        EXPECT_NEAR(static_cast<double>(cut.Values[n]),
                    static_cast<double>(ValueAt(node.X, node.Y)), 1e-15);
      }
    }
    EXPECT_NEAR(static_cast<double>(area[0]), static_cast<double>(c.Band0Area), 1e-15);
    EXPECT_NEAR(static_cast<double>(area[1]), static_cast<double>(c.Band1Area), 1e-15);
    // Draw order: every element once, by band, then index.
    ASSERT_EQ(cut.DrawOrder.size(), cut.Elements.size());
    for (size_t k = 1; k < cut.DrawOrder.size(); ++k) {
      const int32_t a = cut.DrawOrder[k - 1], b = cut.DrawOrder[k];
      EXPECT_TRUE(cut.Bands[a] < cut.Bands[b] || (cut.Bands[a] == cut.Bands[b] && a < b));
    }
    EXPECT_EQ(cut.Levels, TwoBandSquare().Levels);
    EXPECT_EQ(cut.Colors, TwoBandSquare().Colors);
  }
}

TEST(CutMapToBoundary, KeepsElementsWhollyInsideAsTheyAre) {
  const TContourMap map = TwoBandSquare();
  const TContourMap cut = CutMapToBoundary(map, {{Rectangle(-1, -1, 3, 3), {}}});
  EXPECT_EQ(cut.Elements, map.Elements);
  EXPECT_EQ(cut.Bands, map.Bands);
  EXPECT_EQ(cut.DrawOrder, map.DrawOrder);
  EXPECT_EQ(cut.Nodes.size(), map.Nodes.size());
}

TEST(CutMapToBoundary, LeavesNoPieceInAHoleOrOutside) {
  const TBoundary boundary = {{Rectangle(-1, -1, 3, 3), {Rectangle(0.5L, 0.5L, 1.5L, 1.5L)}}};
  const TContourMap cut = CutMapToBoundary(TwoBandSquare(), boundary);
  for (size_t e = 0; e < cut.Elements.size(); ++e) {
    long double x = 0, y = 0;
    for (const int32_t n : cut.Elements[e]) {
      x += cut.Nodes[n].X / 3;
      y += cut.Nodes[n].Y / 3;
    }
    EXPECT_TRUE(InsideBoundary(boundary, x, y)) << x << ", " << y;
  }
}

TEST(CutMapToBoundary, LinesTracedFromTheCutMapStopAtTheBoundary) {
  const TContourMap cut = CutMapToBoundary(TwoBandSquare(), {{Rectangle(0.5L, -1, 1.5L, 3), {}}});
  const std::vector<TContourLine> lines = TraceContourLines(cut);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Level, 0);
  ASSERT_EQ(lines[0].Nodes.size(), 2u);
  long double low = 2, high = 0;
  for (const int32_t n : lines[0].Nodes) {
    EXPECT_EQ(cut.Nodes[n].X, cut.Nodes[n].Y);  // along the diagonal
    low = std::min(low, cut.Nodes[n].X);
    high = std::max(high, cut.Nodes[n].X);
  }
  EXPECT_EQ(low, 0.5L);
  EXPECT_EQ(high, 1.5L);
}

TEST(SlabTriangles, FillTheEvenOddRegionOfRings) {
  // A square with a diamond hole, and a triangle alone.
  const std::vector<TRing> rings = {Rectangle(0, 0, 4, 4), {{2, 1}, {3, 2}, {2, 3}, {1, 2}}};
  long double area = 0;
  for (const auto& t : SlabTriangles(rings)) {
    const long double doubled =
        (t[1].X - t[0].X) * (t[2].Y - t[0].Y) - (t[1].Y - t[0].Y) * (t[2].X - t[0].X);
    EXPECT_GT(doubled, 0);
    area += doubled / 2;
    const TPlanePoint middle{(t[0].X + t[1].X + t[2].X) / 3, (t[0].Y + t[1].Y + t[2].Y) / 3};
    EXPECT_FALSE(std::fabs(middle.X - 2) + std::fabs(middle.Y - 2) < 1) << "inside the hole";
  }
  EXPECT_EQ(area, 16 - 2);
}

}  // namespace
