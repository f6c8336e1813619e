// Contour lines cut to a boundary: traced from the whole map and clipped,
// they run on unbroken inside the boundary, end exactly on it (or on the
// map's edge), stay out of holes and keep a ring inside whole as a ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contour_fixtures.h"
#include "contours/boundary_lines.h"
#include "contours/contours.h"

using namespace contour_fixtures;

namespace {

// Samples value at the nodes alone, so between nodes the traced field is whatever the map makes of
// those samples. A line of a curved field is therefore a polygon near the true curve, and tests on
// Bowl must leave room for that.
TContourMap Traced(int32_t n, long double (*value)(long double, long double),
                   const std::vector<long double>& levels) {
  auto mesh = GridMesh(n);
  std::vector<long double> values;
  // The values are pushed in node order, since entry i is taken as the value at node i.
  for (int32_t i = 0; i < mesh->NodeCount(); ++i)
    values.push_back(value(mesh->GetNode(i).X, mesh->GetNode(i).Y));
  auto colors = ComputeColors(static_cast<int32_t>(levels.size()));
  TContours contours(*mesh, *MakeList(values), *MakeList(levels), *colors);
  return ToContourMap(contours);
}

long double Ramp(long double x, long double) { return x; }
// Level L is a circle of radius sqrt(L) about (5, 5), the middle of the map. Levels up to 25 fit
// on the 10 x 10 map; 32 has radius about 5.66 and is cut by its edges.
long double Bowl(long double x, long double y) { return (x - 5) * (x - 5) + (y - 5) * (y - 5); }

TRing Square(long double x0, long double y0, long double x1, long double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Distance from p to the nearest edge of the boundary's rings.
long double ToBoundary(const TBoundary& boundary, const TNode& p) {
  // A boundary without edges leaves this at infinity, so no point counts as near it.
  long double nearest = INFINITY;
  for (const TBoundaryPolygon& polygon : boundary) {
    std::vector<TRing> rings = {polygon.Outer};
    rings.insert(rings.end(), polygon.Holes.begin(), polygon.Holes.end());
    for (const TRing& ring : rings)
      for (size_t i = 0; i < ring.size(); ++i) {
        const TPlanePoint& a = ring[i];
        // The modulo adds the closing edge from the last corner back to the first, which rings
        // leave implicit.
        const TPlanePoint& b = ring[(i + 1) % ring.size()];
        const long double dx = b.X - a.X, dy = b.Y - a.Y;
        // t is where p projects onto the edge, 0 at a and 1 at b, clamped so that points past an
        // end measure to that end. For the edge (0, 0) to (4, 0) and p = (6, 3), t = 24 / 16 = 1.5
        // becomes 1 and the distance is hypot(2, 3). The edge must have length, or this divides by
        // zero.
        const long double t =
            std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (dx * dx + dy * dy), 0.0L, 1.0L);
        nearest = std::min(nearest, std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy));
      }
  }
  return nearest;
}

bool OnMapEdge(const TNode& p) {
  // Node coordinates are i * step: index 0 gives exactly 0, but the last index times a rounded
  // step may miss 10 by a little, so only the far sides get a tolerance.
  return p.X == 0 || p.Y == 0 || std::fabs(p.X - 10) < 1e-12L || std::fabs(p.Y - 10) < 1e-12L;
}

TEST(ClipContourLines, LinesRunOnInsideAndEndOnTheBoundary) {
  // The second polygon reaches past the map's corner at (10, 10). Bowl is at least 40.5 there,
  // above the top level 32, so every line must come from the first polygon, round its hole.
  const TBoundary boundary = {{{{1, 0.5L}, {9.3L, 1.7L}, {8.9L, 9.1L}, {4.4L, 7.7L}, {0.7L, 9.2L}},
                               {{{3.1L, 3.3L}, {3.2L, 5.9L}, {5.7L, 4.4L}}}},
                              {{{9.5L, 9.5L}, {12, 9.6L}, {11, 12}}, {}}};
  ASSERT_EQ(BoundaryProblem(boundary), "");
  for (const int32_t n : {7, 12, 31}) {
    SCOPED_TRACE("grid " + std::to_string(n));
    const TContourMap whole = Traced(n, Bowl, {0.5L, 2, 4.5L, 8, 12.5L, 18, 24.5L, 32});
    const TMapLines clipped = ClipContourLines(whole, boundary);
    const TContourMap& map = *clipped.Map;
    EXPECT_TRUE(map.Elements.empty());
    EXPECT_EQ(map.Levels, whole.Levels);
    ASSERT_FALSE(clipped.Lines->empty());
    std::vector<std::pair<int32_t, TNode>> ends;
    for (const TContourLine& line : *clipped.Lines) {
      ASSERT_GE(line.Nodes.size(), 2u);
      // Each segment inside, its ends inside or on the boundary, none repeated.
      const size_t segments = line.Nodes.size() - (line.Closed ? 0 : 1);
      // A closed line has as many segments as nodes, the last one wrapping to the first node; an
      // open line has one fewer. Three nodes make three segments closed and two open.
      for (size_t i = 0; i < segments; ++i) {
        const TNode& a = map.Nodes[line.Nodes[i]];
        const TNode& b = map.Nodes[line.Nodes[(i + 1) % line.Nodes.size()]];
        EXPECT_FALSE(a.X == b.X && a.Y == b.Y);
        // The midpoint must be strictly decided as inside, while an end may sit on the boundary,
        // where rounding can put it on either side; hence the distance allowance for ends below.
        EXPECT_TRUE(InsideBoundary(boundary, (a.X + b.X) / 2, (a.Y + b.Y) / 2));
        EXPECT_TRUE(InsideBoundary(boundary, a.X, a.Y) || ToBoundary(boundary, a) < 1e-12L);
      }
      if (line.Closed) continue;
      // An open line ends where it leaves the boundary or the map.
      for (const int32_t end : {line.Nodes.front(), line.Nodes.back()}) {
        const TNode& p = map.Nodes[end];
        EXPECT_TRUE(ToBoundary(boundary, p) < 1e-12L || OnMapEdge(p)) << p.X << ", " << p.Y;
        ends.push_back({line.Level, p});
      }
    }
    // No two lines of a level left unjoined end to end.
    for (size_t i = 0; i < ends.size(); ++i)
      for (size_t j = i + 1; j < ends.size(); ++j)
        if (ends[i].first == ends[j].first) {
          // The pairs include the two ends of one line, so a ring left open at its seam fails here
          // as well as two lines that should have been joined.
          EXPECT_GT(
              std::hypot(ends[i].second.X - ends[j].second.X, ends[i].second.Y - ends[j].second.Y),
              1e-9L);
        }
  }
}

TEST(ClipContourLines, ALineCrossingAHoleIsSplitThere) {
  const TBoundary boundary = {{Square(1, 1, 9, 9), {Square(4, 3, 6, 6)}}};
  // With 11 nodes a side the step is exactly 1, so level 5 runs through the node column x = 5.
  // This allows the exact comparisons below: the line enters at y = 1, meets the hole from 3 to 6
  // and leaves at 9.
  const TContourMap whole = Traced(11, Ramp, {5});
  const TMapLines clipped = ClipContourLines(whole, boundary);
  ASSERT_EQ(clipped.Lines->size(), 2u);
  std::vector<std::pair<long double, long double>> spans;
  for (const TContourLine& line : *clipped.Lines) {
    EXPECT_FALSE(line.Closed);
    long double low = 10, high = 0;
    for (const int32_t n : line.Nodes) {
      EXPECT_EQ(clipped.Map->Nodes[n].X, 5);
      low = std::min(low, clipped.Map->Nodes[n].Y);
      high = std::max(high, clipped.Map->Nodes[n].Y);
    }
    spans.push_back({low, high});
  }
  // Sorting by lower end keeps the test independent of the order in which the two parts are
  // returned.
  std::sort(spans.begin(), spans.end());
  EXPECT_EQ(spans[0], std::make_pair(1.0L, 3.0L));
  EXPECT_EQ(spans[1], std::make_pair(6.0L, 9.0L));
}

TEST(ClipContourLines, ARingInsideStaysARingAndOneOutsideGoes) {
  const TBoundary boundary = {{Square(2, 2, 8, 8), {}}};
  // Level 2 has radius about 1.41 and fits in the square, whose half side is 3. Level 20 has
  // radius about 4.47, beyond even the square's corners at about 4.24, so it passes round the
  // square without entering.
  const TContourMap whole = Traced(21, Bowl, {2, 20});
  const TMapLines clipped = ClipContourLines(whole, boundary);
  const std::vector<TContourLine> traced = TraceContourLines(whole);
  ASSERT_EQ(clipped.Lines->size(), 1u);
  const TContourLine& ring = clipped.Lines->front();
  EXPECT_TRUE(ring.Closed);
  EXPECT_EQ(ring.Level, 0);
  // The same ring, node for node.
  const TContourLine& inner = traced[0].Level == 0 ? traced[0] : traced[1];
  ASSERT_EQ(ring.Nodes.size(), inner.Nodes.size());
  for (size_t i = 0; i < ring.Nodes.size(); ++i) {
    // Coordinates are compared through each line's own map, because the clipped map may number its
    // nodes differently. Start node and direction must match too.
    EXPECT_EQ(clipped.Map->Nodes[ring.Nodes[i]].X, whole.Nodes[inner.Nodes[i]].X);
    EXPECT_EQ(clipped.Map->Nodes[ring.Nodes[i]].Y, whole.Nodes[inner.Nodes[i]].Y);
  }
}

TEST(MapLines, WithoutABoundaryTheyAreTheDrawnMapsOwn) {
  auto map = std::make_shared<const TContourMap>(Traced(9, Bowl, {2, 8}));
  const TMapLines lines = MapLines(map, {});
  // This compares pointers: with an empty boundary the very same map object must come back, not an
  // equal copy.
  EXPECT_EQ(lines.Map, map);
  const std::vector<TContourLine> traced = TraceContourLines(*map);
  ASSERT_EQ(lines.Lines->size(), traced.size());
  for (size_t i = 0; i < traced.size(); ++i) EXPECT_EQ((*lines.Lines)[i].Nodes, traced[i].Nodes);
}

}  // namespace
