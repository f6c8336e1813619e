/*
 * Makes the overlay parts that a style asks for and that are still missing, and keeps those
 * already there. Mesh and hull both start from one sorted list of triangle edges, where equal
 * edges lie side by side: the mesh takes one edge from each run, the hull only the runs of one.
 * Contour lines come from the overlay's line source if it has one, otherwise from tracing the map.
 */
#include "render/map_overlay.h"

#include <algorithm>

#include "render/index_levels.h"

namespace {

// Every triangle edge keyed by its ends, lower first, with its direction.
struct TKeyedEdge {
  int32_t low, high;
  bool forward;
  // The direction takes no part in the order, so both sides of a shared edge compare equal and
  // sort next to each other.
  bool operator<(const TKeyedEdge& o) const { return low != o.low ? low < o.low : high < o.high; }
};

std::vector<TKeyedEdge> SortedEdges(const TTriangleList& triangles) {
  std::vector<TKeyedEdge> edges;
  edges.reserve(triangles.size() * 3);
  for (const auto& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const int32_t u = t[k], v = t[(k + 1) % 3];
      edges.push_back({std::min(u, v), std::max(u, v), u < v});
    }
  std::sort(edges.begin(), edges.end());
  return edges;
}

}  // namespace

TNodePairs MeshEdges(const TTriangleList& triangles) {
  const std::vector<TKeyedEdge> edges = SortedEdges(triangles);
  TNodePairs unique;
  for (size_t i = 0; i < edges.size(); ++i)
    if (i == 0 || edges[i].low != edges[i - 1].low || edges[i].high != edges[i - 1].high)
      unique.push_back({edges[i].low, edges[i].high});
  return unique;
}

TNodePairs HullEdges(const TTriangleList& triangles) {
  const std::vector<TKeyedEdge> edges = SortedEdges(triangles);
  TNodePairs hull;
  // Triangles {0,1,2} and {2,1,3} share edge 1-2, a run of two, which is dropped; the rest come
  // out as 0 to 1, 2 to 0, 1 to 3 and 3 to 2, in key order and not chained.
  for (size_t first = 0; first < edges.size();) {
    size_t last = first + 1;
    while (last < edges.size() && edges[last].low == edges[first].low &&
           edges[last].high == edges[first].high)
      ++last;
    const TKeyedEdge& e = edges[first];
    if (last - first == 1)
      hull.push_back(e.forward ? std::array{e.low, e.high} : std::array{e.high, e.low});
    first = last;
  }
  return hull;
}

const TContourMap& LineMapOf(const TMapOverlay& overlay, const TContourMap& drawn) {
  return overlay.LineMap ? *overlay.LineMap : drawn;
}

TMapOverlay CompleteOverlay(TMapOverlay overlay, const TContourMap& map, const TMapStyle& style,
                            const TLevelRule& levels) {
  overlay.FirstIndex = FirstIndexLevel(map.Levels, style.IndexEvery, levels);
  static const TTriangleList kNone;
  const TTriangleList& triangles = overlay.Triangles ? *overlay.Triangles : kNone;
  const TLineSource& source = overlay.LineSource;
  if ((style.Lines || style.Labels) && !overlay.Lines && (source.Whole || source.Made.Lines)) {
    TMapLines lines = MapLines(nullptr, overlay.LineSource);
    // Taken together with the lines, whose node numbers count in this map and not in the drawn
    // one.
    overlay.LineMap = std::move(lines.Map);
    overlay.Lines = std::move(lines.Lines);
  }
  if ((style.Lines || style.Labels) && !overlay.Lines)
    overlay.Lines = std::make_shared<const std::vector<TContourLine>>(TraceContourLines(map));
  if (style.Mesh && !overlay.MeshEdges)
    overlay.MeshEdges = std::make_shared<const TNodePairs>(MeshEdges(triangles));
  if (style.Hull && !overlay.HullEdges)
    overlay.HullEdges = std::make_shared<const TNodePairs>(HullEdges(triangles));
  if (style.Points && !overlay.Points) {
    // Flags give each node once and in ascending order, however many triangles share it; corners
    // outside the map's nodes are passed over.
    std::vector<bool> used(map.Nodes.size(), false);
    for (const auto& t : triangles)
      for (int32_t node : t)
        if (node >= 0 && static_cast<size_t>(node) < used.size()) used[node] = true;
    std::vector<int32_t> points;
    for (size_t i = 0; i < used.size(); ++i)
      if (used[i]) points.push_back(static_cast<int32_t>(i));
    overlay.Points = std::make_shared<const std::vector<int32_t>>(std::move(points));
  }
  return overlay;
}
