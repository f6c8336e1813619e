/*
 * Turns contour nodes into frame pixels for drawing and labelling, thinning points too close to
 * matter.
 */
#include "render/map_labels.h"

#include <cmath>

std::vector<TPixelPoint> LinePixels(const TContourMap& map, const TContourLine& line,
                                    const TMapFrame& frame) {
  constexpr long double kNear = 0.25L;
  std::vector<TPixelPoint> points;
  points.reserve(line.Nodes.size());
  for (size_t i = 0; i < line.Nodes.size(); ++i) {
    const TNode& node = map.Nodes[line.Nodes[i]];
    const long double width = frame.MaxX - frame.MinX, height = frame.MaxY - frame.MinY;
    const TPixelPoint p{frame.Width() * (node.X - frame.MinX) / width,
                        frame.Height() * (frame.MaxY - node.Y) / height};
    // An open line keeps its last point, wherever the one before it lies.
    const bool last = i + 1 == line.Nodes.size() && !line.Closed;
    // Compared with the last point kept, not the last one seen, so many tiny steps still add up to
    // a point.
    if (!points.empty() && !last &&
        std::fabs(p.X - points.back().X) + std::fabs(p.Y - points.back().Y) < kNear)
      continue;
    // The crowded neighbour gives way to the end point, unless it is the line's first point.
    if (last && points.size() > 1 &&
        std::fabs(p.X - points.back().X) + std::fabs(p.Y - points.back().Y) < kNear)
      points.pop_back();
    points.push_back(p);
  }
  return points;
}

long double StyleScale(int32_t dpi) { return dpi > 0 ? dpi / 96.0L : 1.0L; }
