// The boundary cut's fast clipping (TBoundaryClipper's trees of runs, the
// strip index) against the plain one (every ring point by point, every edge
// for every element): on seeded random maps and boundaries, with holes,
// several polygons, boundaries through nodes and along element edges, both
// give the same rings and the same cut map to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "contours/blanking.h"
#include "contours/boundary_cut.h"
#include "contours/boundary_index.h"
#include "tests/support/corners_in_edges.h"
#include "tests/support/same_bits.h"

namespace {

using test_support::SameBits;

bool SamePoint(const TPlanePoint& a, const TPlanePoint& b) {
  return SameBits(a.X, b.X) && SameBits(a.Y, b.Y);
}

// A map on a grid of cells `cell` wide over [0, side]^2, two triangles a
// cell, corners moved by up to `jitter` of a cell (0: on the grid, so that
// boundaries laid on the grid run along element edges and through nodes).
TContourMap GridMap(int32_t cells, long double cell, long double jitter, std::mt19937& random) {
  std::uniform_real_distribution<double> move(-jitter, jitter);
  std::uniform_int_distribution<int32_t> band(0, 3);
  TContourMap map;
  for (int32_t j = 0; j <= cells; ++j)
    for (int32_t i = 0; i <= cells; ++i) {
      const bool edge = i == 0 || j == 0 || i == cells || j == cells;
      const long double dx = edge ? 0 : move(random) * cell, dy = edge ? 0 : move(random) * cell;
      map.Nodes.push_back({i * cell + dx, j * cell + dy, 0});
      map.Values.push_back(static_cast<long double>(move(random)) + i - j);
    }
  auto node = [&](int32_t i, int32_t j) { return j * (cells + 1) + i; };
  for (int32_t j = 0; j < cells; ++j)
    for (int32_t i = 0; i < cells; ++i) {
      map.Elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
      map.Elements.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
      map.Bands.push_back(band(random));
      map.Bands.push_back(band(random));
    }
  for (size_t e = 0; e < map.Elements.size(); ++e) map.DrawOrder.push_back(static_cast<int32_t>(e));
  map.Levels = {-1, 0, 1};
  map.Colors = {1, 2, 3, 4};
  return map;
}

// A ring round (x, y) at radii between low and high, `count` points at
// rising angles (falling for a hole), so it never crosses itself.
TRing StarRing(long double x, long double y, long double low, long double high, int32_t count,
               bool clockwise, std::mt19937& random) {
  std::uniform_real_distribution<double> radius(static_cast<double>(low),
                                                static_cast<double>(high));
  TRing ring;
  for (int32_t k = 0; k < count; ++k) {
    const long double turn = 2 * 3.14159265358979323846L * (clockwise ? count - k : k) / count;
    const long double r = radius(random);
    ring.push_back({x + r * std::cos(turn), y + r * std::sin(turn)});
  }
  return ring;
}

// Rings on the grid: their corners are nodes, their edges run along element
// edges (across cells, along rows and columns and the cells' diagonals).
TRing GridRing(const std::vector<std::array<int32_t, 2>>& corners, long double cell) {
  TRing ring;
  for (const auto& [i, j] : corners) ring.push_back({i * cell, j * cell});
  return ring;
}

struct TBoundaryCase {
  std::string Name;
  TBoundary Boundary;
};

std::vector<TBoundaryCase> Boundaries(std::mt19937& random) {
  return {
      {"star_with_holes",
       {{StarRing(10, 10, 7, 9.5L, 240, false, random),
         {StarRing(7, 8, 1, 2, 40, true, random),
          StarRing(13, 12, 1.5L, 2.5L, 60, true, random)}}}},
      {"two_stars",
       {{StarRing(5, 5, 2, 4.5L, 120, false, random), {}},
        {StarRing(15, 14, 2, 4.5L, 90, false, random),
         {StarRing(15, 14, 0.5L, 1, 17, true, random)}}}},
      {"on_the_grid",
       {{GridRing(
             {{2, 2}, {18, 2}, {18, 9}, {12, 15}, {18, 15}, {18, 18}, {2, 18}, {2, 10}, {6, 6}}, 1),
         {GridRing({{5, 12}, {5, 15}, {9, 15}, {9, 12}}, 1),
          GridRing({{9, 5}, {12, 8}, {15, 5}}, 1)}},
        {GridRing({{19, 19}, {20, 19}, {20, 20}}, 1), {}}}},
      {"along_the_map's_edge", {{GridRing({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 1), {}}}},
      // Many ring corners in one element: more new nodes than one element's
      // pieces are met against one by one.
      {"dense_ring", {{StarRing(10, 10, 8.5L, 9, 2400, false, random), {}}}},
      {"crossing_the_map's_edge",
       {{StarRing(0, 20, 5, 12, 301, false, random), {}},
        {StarRing(20, 0, 5, 12, 7, false, random), {}}}},
  };
}

// Where the data lie: the clipper's box tests run in doubles near the unit
// scale and far from the origin, and in extended precision where the
// coordinates leave the doubles' safe range (huge, tiny).
struct TPlacing {
  std::string Name;
  long double Scale, Offset;
};

TPlanePoint Placed(const TPlanePoint& p, const TPlacing& placing) {
  return {p.X * placing.Scale + placing.Offset, p.Y * placing.Scale + placing.Offset};
}

TEST(BoundaryClipAgrees, TheClipperClipsEveryPieceAsTheWholeRingsDo) {
  const std::vector<TPlacing> placings = {{"unit", 1, 0},
                                          {"far_from_the_origin", 1, 4.0e6L},
                                          {"huge", 0x1p600L, 0},
                                          {"tiny", 0x1p-420L, 0}};
  for (const TPlacing& placing : placings) {
    std::mt19937 random(1717);
    std::uniform_real_distribution<double> at(-2, 22);
    for (TBoundaryCase c : Boundaries(random)) {
      SCOPED_TRACE(c.Name + " " + placing.Name);
      for (TBoundaryPolygon& polygon : c.Boundary) {
        for (TPlanePoint& p : polygon.Outer) p = Placed(p, placing);
        for (TRing& hole : polygon.Holes)
          for (TPlanePoint& p : hole) p = Placed(p, placing);
      }
      ASSERT_EQ(BoundaryProblem(c.Boundary), "");
      const TBoundaryClipper clipper(c.Boundary);
      // Small and large counter-clockwise triangles anywhere, and the map's.
      std::vector<TRing> pieces;
      for (int32_t k = 0; k < 3000; ++k) {
        const long double size = k % 3 == 0 ? 12 : k % 3 == 1 ? 2 : 0.3L;
        const TPlanePoint a{at(random), at(random)};
        TRing piece = {a,
                       {a.X + size * at(random) / 22, a.Y + size * at(random) / 22},
                       {a.X + size * at(random) / 22, a.Y + size * at(random) / 22}};
        for (TPlanePoint& p : piece) p = Placed(p, placing);
        const long double turn = (piece[1].X - piece[0].X) * (piece[2].Y - piece[0].Y) -
                                 (piece[1].Y - piece[0].Y) * (piece[2].X - piece[0].X);
        if (turn < 0) std::swap(piece[1], piece[2]);
        if (turn != 0) pieces.push_back(piece);
      }
      const TContourMap grid = GridMap(20, 1, 0, random);
      for (const auto& e : grid.Elements) {
        TRing piece;
        for (const int32_t n : e)
          piece.push_back(Placed({grid.Nodes[n].X, grid.Nodes[n].Y}, placing));
        pieces.push_back(piece);
      }
      for (const TRing& piece : pieces) {
        const std::vector<TRing> fast = clipper.Clip(piece);
        const std::vector<TRing> plain = ClipToBoundary(c.Boundary, piece);
        ASSERT_EQ(fast.size(), plain.size());
        for (size_t r = 0; r < fast.size(); ++r) {
          ASSERT_EQ(fast[r].size(), plain[r].size());
          for (size_t i = 0; i < fast[r].size(); ++i)
            ASSERT_TRUE(SamePoint(fast[r][i], plain[r][i])) << "ring " << r << " point " << i;
        }
      }
    }
  }
}

// An element decided from its corners' spots is decided as the box and
// middle tests over every edge decide it: untouched, inside or outside by
// its middle. Over the placings, with corners anywhere, near and far, on a
// lattice, and a hair either side of the grid's cell borders.
TEST(BoundaryClipAgrees, SpotsDecideAsTheBoxAndMiddleTestsDo) {
  const std::vector<TPlacing> placings = {{"unit", 1, 0},
                                          {"far_from_the_origin", 1, 4.0e6L},
                                          {"huge", 0x1p600L, 0},
                                          {"tiny", 0x1p-420L, 0}};
  std::mt19937 seeds(1818);
  std::vector<TBoundaryCase> cases = Boundaries(seeds);
  // Four edges: a grid of 8 x 8 cells over [0, 16]^2, two units a cell.
  cases.push_back({"square", {{{{0, 0}, {16, 0}, {16, 16}, {0, 16}}, {}}}});
  for (const TPlacing& placing : placings) {
    std::mt19937 random(1818);
    std::uniform_real_distribution<double> at(-30, 50);
    for (TBoundaryCase c : cases) {
      SCOPED_TRACE(c.Name + " " + placing.Name);
      for (TBoundaryPolygon& polygon : c.Boundary) {
        for (TPlanePoint& p : polygon.Outer) p = Placed(p, placing);
        for (TRing& hole : polygon.Holes)
          for (TPlanePoint& p : hole) p = Placed(p, placing);
      }
      const TBoundaryIndex index(c.Boundary, false), plain(c.Boundary, true);
      std::vector<std::array<TPlanePoint, 3>> triangles;
      for (int32_t k = 0; k < 4000; ++k) {
        const long double size = k % 3 == 0 ? 8 : k % 3 == 1 ? 0.5L : 0.01L;
        const TPlanePoint a{at(random), at(random)};
        triangles.push_back({a,
                             {a.X + size * at(random) / 50, a.Y + size * at(random) / 50},
                             {a.X + size * at(random) / 50, a.Y + size * at(random) / 50}});
      }
      const TContourMap grid = GridMap(40, 0.5L, 0, random);
      for (const auto& e : grid.Elements)
        triangles.push_back({TPlanePoint{grid.Nodes[e[0]].X, grid.Nodes[e[0]].Y},
                             {grid.Nodes[e[1]].X, grid.Nodes[e[1]].Y},
                             {grid.Nodes[e[2]].X, grid.Nodes[e[2]].Y}});
      // Corners a hair inside and outside the square's cell borders (the
      // spots' margin is 1/1024 of a cell).
      for (const long double hair : {1.0L / 4096, 1.0L / 1024, 1.0L / 256})
        for (int32_t k = 1; k < 8; ++k)
          for (const long double side : {-1.0L, 1.0L}) {
            const long double x = 2 * (k + side * hair), y = 2 * (3.5L + side * hair);
            triangles.push_back({TPlanePoint{x, y}, {x + 0.3L, y}, {x, y + 0.3L}});
            triangles.push_back({TPlanePoint{y, x}, {y - 0.3L, x}, {y, x - 0.3L}});
          }
      size_t decided = 0;
      for (auto triangle : triangles) {
        for (TPlanePoint& p : triangle) p = Placed(p, placing);
        const auto side = index.SideOf(index.SpotOf(triangle[0]), index.SpotOf(triangle[1]),
                                       index.SpotOf(triangle[2]));
        if (side == TBoundaryIndex::TSpotSide::Unsure) continue;
        ++decided;
        const TPlanePoint low{std::min({triangle[0].X, triangle[1].X, triangle[2].X}),
                              std::min({triangle[0].Y, triangle[1].Y, triangle[2].Y})};
        const TPlanePoint high{std::max({triangle[0].X, triangle[1].X, triangle[2].X}),
                               std::max({triangle[0].Y, triangle[1].Y, triangle[2].Y})};
        const TPlanePoint middle{(triangle[0].X + triangle[1].X + triangle[2].X) / 3,
                                 (triangle[0].Y + triangle[1].Y + triangle[2].Y) / 3};
        ASSERT_FALSE(plain.Touches(low, high));
        ASSERT_EQ(plain.Inside(middle), side == TBoundaryIndex::TSpotSide::Inside);
      }
      // Most are decided: the spots are used, not passed over.
      EXPECT_GT(decided, triangles.size() / 2);
    }
  }
}

void ExpectSameMap(const TContourMap& fast, const TContourMap& plain) {
  EXPECT_EQ(fast.Elements, plain.Elements);
  EXPECT_EQ(fast.Bands, plain.Bands);
  EXPECT_EQ(fast.DrawOrder, plain.DrawOrder);
  ASSERT_EQ(fast.Nodes.size(), plain.Nodes.size());
  for (size_t n = 0; n < fast.Nodes.size(); ++n) {
    ASSERT_TRUE(SameBits(fast.Nodes[n].X, plain.Nodes[n].X)) << n;
    ASSERT_TRUE(SameBits(fast.Nodes[n].Y, plain.Nodes[n].Y)) << n;
    ASSERT_TRUE(SameBits(fast.Values[n], plain.Values[n])) << n;
  }
}

TEST(BoundaryClipAgrees, TheCutMapIsTheWholeRingCutToTheLastBit) {
  std::mt19937 random(2017);
  struct TMapCase {
    int32_t Cells;
    long double Cell, Jitter;
  };
  const TMapCase maps[] = {{20, 1, 0}, {40, 0.5L, 0.3L}, {4, 5, 0.2L}, {80, 0.25L, 0.45L}};
  for (const TBoundaryCase& c : Boundaries(random))
    for (const TMapCase& m : maps) {
      SCOPED_TRACE(c.Name + " cells " + std::to_string(m.Cells));
      const TContourMap map = GridMap(m.Cells, m.Cell, m.Jitter, random);
      const TContourMap fast = CutMapToBoundary(map, c.Boundary);
      const TContourMap plain = WholeRingCutMapToBoundary(map, c.Boundary);
      EXPECT_FALSE(plain.Elements.empty());
      ExpectSameMap(fast, plain);
    }
}

// Where pieces of two elements meet, they meet corner to corner: no node of
// the cut map lies inside an edge of an element, farther than rounding from
// its ends (a T-junction shows as a crack in a raster fill and as a spike
// in the band outlines).
TEST(BoundaryClipAgrees, TheCutMapHasNoCornerInsideAnEdge) {
  std::mt19937 random(2117);
  for (const TBoundaryCase& c : Boundaries(random)) {
    SCOPED_TRACE(c.Name);
    const TContourMap cut = CutMapToBoundary(GridMap(16, 1.25L, 0.3L, random), c.Boundary);
    ASSERT_FALSE(cut.Elements.empty());
    std::vector<int32_t> used;
    for (const auto& element : cut.Elements)
      used.insert(used.end(), element.begin(), element.end());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    const std::vector<std::string> inside =
        test_support::CornersInEdges(cut, used, [](const std::array<int32_t, 3>&) { return true; });
    EXPECT_TRUE(inside.empty()) << inside.size() << " such as " << inside.front();
  }
}

// A map large enough to be cut in stretches on threads gives the one-thread
// bits; where the arithmetic overflows (values near the top of the range),
// the calling thread sees the overflow flag as after one pass.
TEST(BoundaryClipAgrees, ThreadsCutTheSameBitsAndRaiseTheSameFlags) {
  std::mt19937 random(2020);
  const std::vector<TBoundaryCase> boundaries = Boundaries(random);
  TContourMap map = GridMap(300, 20.0L / 300, 0.3L, random);
  for (const bool huge : {false, true}) {
    if (huge)
      for (long double& value : map.Values) value *= 0x1p16382L;
    for (size_t b = 0; b < boundaries.size(); b += 3) {
      SCOPED_TRACE(boundaries[b].Name + (huge ? " huge values" : ""));
      std::feclearexcept(FE_ALL_EXCEPT);
      const TContourMap one = CutMapToBoundary(map, boundaries[b].Boundary, 1);
      const int oneFlags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
      EXPECT_EQ(oneFlags != 0, huge);
      for (const int32_t threads : {2, 3}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const TContourMap some = CutMapToBoundary(map, boundaries[b].Boundary, threads);
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), oneFlags);
        ExpectSameMap(some, one);
      }
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// A map done with is cut as one lent: the same bits, on one thread and on
// several, its node store taken over where it has the room (after whoever
// else reads the map is done), copied where it has not.
TEST(BoundaryClipAgrees, AMapDoneWithIsCutTheSame) {
  std::mt19937 random(2121);
  const std::vector<TBoundaryCase> boundaries = Boundaries(random);
  const TContourMap map = GridMap(300, 20.0L / 300, 0.3L, random);
  for (size_t b = 0; b < boundaries.size(); b += 2)
    for (const int32_t threads : {1, 2})
      for (const bool room : {true, false}) {
        SCOPED_TRACE(boundaries[b].Name + " on " + std::to_string(threads) + " threads" +
                     (room ? ", with room" : ""));
        const TContourMap lent = CutMapToBoundary(map, boundaries[b].Boundary, threads);
        TContourMap spent = map;
        if (room) {
          spent.Nodes.reserve(2 * map.Nodes.size());
          spent.Values.reserve(2 * map.Nodes.size());
        }
        const TNode* store = spent.Nodes.data();
        bool othersDone = false;
        const TContourMap taken = CutMapToBoundary(std::move(spent), boundaries[b].Boundary,
                                                   threads, [&] { othersDone = true; });
        ExpectSameMap(taken, lent);
        EXPECT_EQ(taken.Nodes.data() == store, room);
        EXPECT_EQ(othersDone, room);
      }
}

}  // namespace
