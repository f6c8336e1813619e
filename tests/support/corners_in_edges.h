// Where a map's elements do not meet corner to corner: nodes lying strictly
// inside an element's edge, farther than rounding from its ends (a T-junction
// shows as a crack in a raster fill and as a spike in band outlines). Reads
// contours (TContourMap).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "contours/contour_map.h"

namespace test_support {

// "node n inside edge a-b" for each of `nodes` inside an edge of an element
// `asks` takes. A node within the last bits of an end's coordinates is that end.
template <class TAsks>
std::vector<std::string> CornersInEdges(const TContourMap& map, std::vector<int32_t> nodes,
                                        TAsks asks) {
  // The nodes by X, each edge asked about those in its X range.
  std::sort(nodes.begin(), nodes.end(),
            [&](int32_t m, int32_t n) { return map.Nodes[m].X < map.Nodes[n].X; });
  auto byX = [&](int32_t n, long double x) { return map.Nodes[n].X < x; };
  auto same = [](const TNode& p, const TNode& end) {
    const long double last = (std::fabs(end.X) + std::fabs(end.Y)) * 0x1p-50L;
    return std::fabs(p.X - end.X) <= last && std::fabs(p.Y - end.Y) <= last;
  };
  std::vector<std::string> found;
  for (const auto& element : map.Elements) {
    if (!asks(element)) continue;
    for (int32_t k = 0; k < 3; ++k) {
      const TNode& a = map.Nodes[element[k]];
      const TNode& b = map.Nodes[element[(k + 1) % 3]];
      const long double dx = b.X - a.X, dy = b.Y - a.Y, square = dx * dx + dy * dy;
      const long double rounding = std::ldexp(square, -40);
      const long double reach = std::fabs(dx) + std::fabs(dy);
      for (auto at = std::lower_bound(nodes.begin(), nodes.end(), std::min(a.X, b.X) - reach, byX);
           at != nodes.end() && map.Nodes[*at].X <= std::max(a.X, b.X) + reach; ++at) {
        const TNode& p = map.Nodes[*at];
        const long double along = (p.X - a.X) * dx + (p.Y - a.Y) * dy;
        const long double turn = dx * (p.Y - a.Y) - dy * (p.X - a.X);
        if (along > rounding && along < square - rounding && std::fabs(turn) <= rounding &&
            !same(p, a) && !same(p, b))
          found.push_back("node " + std::to_string(*at) + " inside edge " +
                          std::to_string(element[k]) + "-" + std::to_string(element[(k + 1) % 3]));
      }
    }
  }
  return found;
}

}  // namespace test_support
