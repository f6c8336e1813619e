/*
 * Turns node pairs into a flat list of points, pair i at 2i and 2i + 1; every node must index the
 * given map's nodes.
 */
#include "render/overlay_points.h"

std::vector<platform::TPointF> PairEnds(const TContourMap& map, const TNodePairs& pairs,
                                        const TMapFrame& frame) {
  std::vector<platform::TPointF> ends;
  ends.reserve(pairs.size() * 2);
  for (const auto& pair : pairs)
    for (int32_t node : pair) ends.push_back(frame.Exact(map.Nodes[node].X, map.Nodes[node].Y));
  return ends;
}
