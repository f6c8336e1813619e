#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "contour_fixtures.h"
#include "contours/band_polygons.h"
#include "contours/boundary_cut.h"
#include "contours/contour_map.h"
#include "contours/contours.h"
#include "contours/fast_contours.h"
#include "mesh/fast_mesh.h"
#include "tests/support/corners_in_edges.h"
#include "tests/support/point_layouts.h"
#include "triangulation/fast_triangulation.h"

using namespace contour_fixtures;

namespace {

TContourMap Traced(const TMesh& mesh, const std::vector<long double>& values,
                   const std::vector<long double>& levels) {
  auto colors = ComputeColors(static_cast<int32_t>(levels.size()));
  TContours contours(mesh, *MakeList(values), *MakeList(levels), *colors);
  return ToContourMap(contours);
}

// The area of each band's pieces, added up triangle by triangle.
std::map<int32_t, long double> PieceAreas(const TContourMap& map) {
  std::map<int32_t, long double> areas;
  for (size_t e = 0; e < map.Elements.size(); ++e) {
    const std::vector<int32_t> corners(map.Elements[e].begin(), map.Elements[e].end());
    areas[map.Bands[e]] += RingArea(map.Nodes, corners);
  }
  return areas;
}

// The area each band's polygons cover: outer rings less their holes.
std::map<int32_t, long double> PolygonAreas(const TContourMap& map,
                                            const std::vector<TBandPolygon>& polygons) {
  std::map<int32_t, long double> areas;
  for (const TBandPolygon& polygon : polygons)
    for (const auto& ring : polygon.Rings) areas[polygon.Band] += RingArea(map.Nodes, ring);
  return areas;
}

// The rules every polygon keeps: outer ring counter-clockwise, holes
// clockwise, no ring visiting a node twice, bands in order.
void ExpectWellFormed(const TContourMap& map, const std::vector<TBandPolygon>& polygons) {
  int32_t band = -1;
  for (const TBandPolygon& polygon : polygons) {
    EXPECT_GE(polygon.Band, band);
    band = polygon.Band;
    ASSERT_FALSE(polygon.Rings.empty());
    for (size_t r = 0; r < polygon.Rings.size(); ++r) {
      const auto& ring = polygon.Rings[r];
      ASSERT_GE(ring.size(), 3u);
      EXPECT_EQ(std::set<int32_t>(ring.begin(), ring.end()).size(), ring.size())
          << "band " << polygon.Band << " ring " << r;
      if (r == 0) {
        EXPECT_GT(RingArea(map.Nodes, ring), 0);
      } else {
        EXPECT_LT(RingArea(map.Nodes, ring), 0);
      }
    }
  }
}

void ExpectAreasMatch(const TContourMap& map, const std::vector<TBandPolygon>& polygons) {
  const auto pieces = PieceAreas(map);
  const auto merged = PolygonAreas(map, polygons);
  long double total = 0;
  for (const auto& [band, area] : pieces) total += area;
  for (const auto& [band, area] : pieces) {
    const auto found = merged.find(band);
    const long double got = found == merged.end() ? 0 : found->second;
    EXPECT_LE(std::fabs(got - area), 1e-12L * total) << "band " << band;
  }
  for (const auto& [band, area] : merged) EXPECT_TRUE(pieces.count(band)) << band;
}

std::vector<long double> GridValues(int32_t n, long double (*f)(long double, long double)) {
  std::vector<long double> values;
  const long double step = 10.0L / (n - 1);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) values.push_back(f(i * step, j * step));
  return values;
}

std::unique_ptr<TMesh> SaddleFan() {
  return MakeMesh({{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}},
                  {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
}

// A 4 x 4 grid, zero at the corner (0, 0), -1 at its diagonal neighbour,
// 1 elsewhere: below the level 0 a wedge that meets the hull at the corner.
std::vector<long double> WedgeToCorner() {
  std::vector<long double> values(16, 1);
  values[0] = 0;
  values[5] = -1;
  return values;
}

struct PolygonCase {
  std::string name;
  std::unique_ptr<TMesh> (*mesh)();
  std::vector<long double> values;
  std::vector<long double> levels;
  // Per band: the number of polygons, and of holes among them all.
  std::vector<int32_t> polygons, holes;
};

void PrintTo(const PolygonCase& c, std::ostream* out) { *out << c.name; }

std::vector<PolygonCase> PolygonCases() {
  auto ramp = [](long double x, long double) { return x; };
  auto saddle = [](long double x, long double y) { return (x - 5) * (y - 5); };
  auto twoPeaks = [](long double x, long double y) {
    return std::max(10 - std::hypot(x - 2.5L, y - 5), 10 - std::hypot(x - 7.5L, y - 5));
  };
  return {
      // A peak: concentric squares, each band a ring around the next.
      {"Peak", DefaultSquare, {0, 0, 0, 0, 1000}, {100, 500, 900}, {1, 1, 1, 1}, {1, 1, 1, 0}},
      // Two regions of the band above meet at the saddle's centre node.
      {"SaddleTouch", SaddleFan, {0, 1, -1, 1, -1}, {0}, {2, 2}, {0, 0}},
      // Values tied with the level along a column of nodes.
      {"NodesOnLevel", [] { return GridMesh(3); }, GridValues(3, ramp), {5}, {1, 1}, {0, 0}},
      // Elements flat on the level lie in the band above it.
      {"FlatOnLevel", [] { return GridMesh(3); }, GridValues(3, saddle), {0}, {2, 1}, {0, 0}},
      // The top band is two islands; the band below has a hole for each.
      {"TwoIslands", [] { return GridMesh(9); }, GridValues(9, twoPeaks), {8}, {1, 2}, {2, 0}},
      // A hole meeting the outer ring at one hull node.
      {"HoleTouchingHull", [] { return GridMesh(4); }, WedgeToCorner(), {0}, {1, 1}, {0, 1}},
  };
}

class BandPolygons : public testing::TestWithParam<PolygonCase> {};

TEST_P(BandPolygons, CoverEachBandsPiecesWithSimpleRings) {
  const PolygonCase& c = GetParam();
  auto mesh = c.mesh();
  const TContourMap map = Traced(*mesh, c.values, c.levels);
  const std::vector<TBandPolygon> polygons = TraceBandPolygons(map);
  ExpectWellFormed(map, polygons);
  ExpectAreasMatch(map, polygons);
  std::vector<int32_t> count(c.levels.size() + 1), holes(c.levels.size() + 1);
  for (const TBandPolygon& polygon : polygons) {
    count.at(polygon.Band)++;
    holes.at(polygon.Band) += static_cast<int32_t>(polygon.Rings.size()) - 1;
  }
  EXPECT_EQ(count, c.polygons);
  EXPECT_EQ(holes, c.holes);
}

INSTANTIATE_TEST_SUITE_P(Meshes, BandPolygons, testing::ValuesIn(PolygonCases()),
                         [](const testing::TestParamInfo<PolygonCase>& param) {
                           return param.param.name;
                         });

TEST(BandPolygons, PeakRingsAreTheSquaresBetweenLevels) {
  auto mesh = DefaultSquare();
  const TContourMap map = Traced(*mesh, {0, 0, 0, 0, 1000}, {100, 500, 900});
  const std::vector<TBandPolygon> polygons = TraceBandPolygons(map);
  ASSERT_EQ(polygons.size(), 4u);
  // The square of level L has side 100 (1 - L / 1000).
  const long double sides[] = {100, 90, 50, 10, 0};
  for (int32_t b = 0; b < 4; ++b) {
    ASSERT_EQ(polygons[b].Band, b);
    EXPECT_NEAR(static_cast<double>(RingArea(map.Nodes, polygons[b].Rings[0])),
                static_cast<double>(sides[b] * sides[b]), 1e-9);
    if (b < 3) {
      EXPECT_NEAR(static_cast<double>(-RingArea(map.Nodes, polygons[b].Rings[1])),
                  static_cast<double>(sides[b + 1] * sides[b + 1]), 1e-9);
    }
  }
}

TEST(BandPolygons, EmptyMapHasNone) { EXPECT_TRUE(TraceBandPolygons(TContourMap{}).empty()); }

// Seeded points of one of three layouts (a shuffled grid of `side` x `side`,
// `count` uniform points far from the origin, or `count` * 2 / 3 points on
// small integers), valued with few integers (even seeds: many ties with
// levels) or a smooth surface, and traced by the fast engine into `levels`.
TContourMap TracedLayout(uint64_t seed, int side, int count, int32_t levels) {
  test_support::Random random(seed);
  test_support::Points points =
      seed % 3 == 0   ? test_support::Grid(random, side, 1.0L, true)
      : seed % 3 == 1 ? test_support::Uniform(random, count, 1000.0L, 5.0E5L, 4.0E6L)
                      : test_support::SmallIntegers(random, count * 2 / 3, side * 3 / 2);
  TFastMesh mesh(3);
  std::vector<long double> values;
  std::uniform_int_distribution<int> value(0, 20);
  for (const TFloatPoint& p : points) {
    mesh.AddNode({p.X, p.Y, 0.0L});
    values.push_back(seed % 2 == 0 ? value(random) : std::sin(p.X / 7) + std::cos(p.Y / 5));
  }
  for (const auto& t : FastTriangulate(points)) mesh.AddElement(t);
  return FastCreateContours(mesh, values, levels);
}

// Random points and values traced by the fast engine: whatever the layout,
// every band's polygons cover exactly its pieces.
TEST(BandPolygons, AreasMatchThePiecesOnRandomLayouts) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const TContourMap map = TracedLayout(seed, 20, 600, 2 + static_cast<int32_t>(seed % 9));
    const std::vector<TBandPolygon> polygons = TraceBandPolygons(map);
    ExpectWellFormed(map, polygons);
    ExpectAreasMatch(map, polygons);
  }
}

// A ring of `count` points round (x, y) at radii between low and high,
// counter-clockwise (clockwise for a hole).
TRing WavyRing(long double x, long double y, long double low, long double high, int32_t count,
               bool clockwise) {
  TRing ring;
  for (int32_t k = 0; k < count; ++k) {
    const long double turn = 2 * 3.14159265358979323846L * (clockwise ? count - k : k) / count;
    const long double r = low + (high - low) * (0.5L + 0.5L * std::sin(7 * turn));
    ring.push_back({x + r * std::cos(turn), y + r * std::sin(turn)});
  }
  return ring;
}

// Traced maps cut along a boundary with a lake: no new node of the cut sits
// inside an edge of an element (a crack in a raster fill), also where a
// clipped neighbour has its own copies of the crossing nodes they share, or
// was cut at a level where the other was not, and far from the origin; and
// every band's polygons stay well formed and cover its pieces.
TEST(BandPolygons, TracedMapsCutAlongABoundaryMeetCornerToCorner) {
  for (uint64_t seed = 1; seed <= 9; ++seed) {
    SCOPED_TRACE(seed);
    const TContourMap map = TracedLayout(seed, 30, 900, 12 + static_cast<int32_t>(seed % 5));
    TPlanePoint low{map.Nodes[0].X, map.Nodes[0].Y}, high = low;
    for (const TNode& n : map.Nodes) {
      low = {std::min(low.X, n.X), std::min(low.Y, n.Y)};
      high = {std::max(high.X, n.X), std::max(high.Y, n.Y)};
    }
    const long double x = (low.X + high.X) / 2, y = (low.Y + high.Y) / 2;
    const long double size = std::min(high.X - low.X, high.Y - low.Y);
    const TBoundary boundary = {
        {WavyRing(x, y, 0.3L * size, 0.45L * size, 97, false),
         {WavyRing(x + 0.1L * size, y, 0.05L * size, 0.1L * size, 31, true)}}};
    const TContourMap cut = CutMapToBoundary(map, boundary);
    ASSERT_FALSE(cut.Elements.empty());
    // No new node inside an edge of an element with area (a flat one is
    // no crack, and its neighbours are cut through its corners).
    std::vector<int32_t> added;
    for (auto n = static_cast<int32_t>(map.Nodes.size());
         n < static_cast<int32_t>(cut.Nodes.size()); ++n)
      added.push_back(n);
    const std::vector<std::string> inside =
        test_support::CornersInEdges(cut, added, [&](const std::array<int32_t, 3>& element) {
          const TNode &a = cut.Nodes[element[0]], &b = cut.Nodes[element[1]],
                      &c = cut.Nodes[element[2]];
          long double longest = 0;
          for (const auto& [u, v] : {std::pair{&a, &b}, {&b, &c}, {&c, &a}})
            longest =
                std::max(longest, (v->X - u->X) * (v->X - u->X) + (v->Y - u->Y) * (v->Y - u->Y));
          return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X) > longest * 0x1p-20L;
        });
    EXPECT_TRUE(inside.empty()) << inside.size() << " such as " << inside.front();
    const std::vector<TBandPolygon> polygons = TraceBandPolygons(cut);
    ExpectWellFormed(cut, polygons);
    ExpectAreasMatch(cut, polygons);
  }
}

}  // namespace
