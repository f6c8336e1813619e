/*
 * Cuts polylines at the edges of a boundary's rings and keeps the stretches inside. Clip does the
 * geometry: it walks the segments in order, gathers each one's crossings, tests the stretches
 * between them and either grows the current part or ends it. ClipLineToBoundary keeps just the
 * points, while ClipContourLines uses the Vertex tags to lead kept points back to the whole map's
 * nodes and builds a new map beside the lines. MapLines chooses between lines already made,
 * clipped ones and ones traced from the drawn map.
 */
#include "contours/boundary_lines.h"

#include <algorithm>
#include <utility>

namespace {

// Twice the signed area of triangle a, b, c: positive with c left of a -> b, zero when the three
// are in line.
long double Turn(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c) {
  return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

int Sign(long double v) { return (v > 0) - (v < 0); }

}  // namespace

std::vector<std::vector<TClippedPoint>> TLineClipper::Clip(const std::vector<TPlanePoint>& line,
                                                           bool closed) const {
  std::vector<std::vector<TClippedPoint>> parts;
  bool open = false;  // the last part goes on
  const size_t segmentCount = line.size() < 2 ? 0 : (closed ? line.size() : line.size() - 1);
  std::vector<long double> cuts;
  for (size_t i = 0; i < segmentCount; ++i) {
    const size_t next = (i + 1) % line.size();
    const TPlanePoint& p = line[i];
    const TPlanePoint& q = line[next];
    // Where the segment crosses the rings' edges near it, as fractions of it.
    cuts.assign({0, 1});
    const TPlanePoint low{std::min(p.X, q.X), std::min(p.Y, q.Y)};
    const TPlanePoint high{std::max(p.X, q.X), std::max(p.Y, q.Y)};
    index_.ForEdgesNear(low, high, [&](const TPlanePoint& a, const TPlanePoint& b) {
      const long double sp = Turn(a, b, p), sq = Turn(a, b, q);
      // p and q must lie strictly on opposite sides, so sp - sq is never zero and an end just
      // touching the edge makes no cut. With sp = 3 and sq = -1 the cut is at 3 / 4 of the way
      // from p to q.
      if (Sign(sp) * Sign(sq) < 0 && Sign(Turn(p, q, a)) * Sign(Turn(p, q, b)) <= 0)
        cuts.push_back(sp / (sp - sq));
    });
    std::sort(cuts.begin(), cuts.end());
    auto at = [&](long double t) {
      // 0 and 1 are stored exactly, so the segment's ends come back as the line's own points,
      // unrounded and with their index.
      if (t == 0) return TClippedPoint{p, static_cast<int64_t>(i)};
      if (t == 1) return TClippedPoint{q, static_cast<int64_t>(next)};
      return TClippedPoint{{(q.X - p.X) * t + p.X, (q.Y - p.Y) * t + p.Y}, -1};
    };
    // Each stretch between cuts is wholly inside or wholly outside.
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      if (!(cuts[c + 1] > cuts[c])) continue;  // an edge met twice over
      if (!index_.Inside(at((cuts[c] + cuts[c + 1]) / 2).Point)) {
        open = false;
        continue;
      }
      // An open part already ends at this point, even across a vertex, so only a new part needs
      // its start added.
      if (!open) parts.push_back({at(cuts[c])});
      parts.back().push_back(at(cuts[c + 1]));
      open = true;
    }
  }
  // A ring cut somewhere, whose last part runs on into its first.
  if (closed && parts.size() > 1 && open && parts.front().front().Vertex == 0) {
    // Both parts hold vertex 0, so the first one's copy is skipped: cut, 3, 0 and 0, 1, cut become
    // cut, 3, 0, 1, cut.
    parts.back().insert(parts.back().end(), parts.front().begin() + 1, parts.front().end());
    parts.erase(parts.begin());
  }
  return parts;
}

std::vector<std::vector<TPlanePoint>> ClipLineToBoundary(const TBoundary& boundary,
                                                         const std::vector<TPlanePoint>& line,
                                                         bool closed) {
  std::vector<std::vector<TPlanePoint>> parts;
  for (const auto& part : TLineClipper(boundary).Clip(line, closed)) {
    parts.emplace_back();
    for (const TClippedPoint& p : part) parts.back().push_back(p.Point);
  }
  return parts;
}

TMapLines ClipContourLines(const TContourMap& whole, const TBoundary& boundary) {
  const TLineClipper clipper(boundary);
  auto map = std::make_shared<TContourMap>();
  // All levels are copied, used or not, so each line's Level still indexes them.
  map->Levels = whole.Levels;
  map->Colors = whole.Colors;
  auto lines = std::make_shared<std::vector<TContourLine>>();
  // The new map's node for each of whole's nodes the lines keep.
  std::vector<int32_t> made(whole.Nodes.size(), -1);
  auto add = [&](const TNode& node, long double value) {
    map->Nodes.push_back(node);
    map->Values.push_back(value);
    return static_cast<int32_t>(map->Nodes.size() - 1);
  };
  std::vector<TPlanePoint> points;
  for (const TContourLine& line : TraceContourLines(whole)) {
    points.clear();
    for (const int32_t n : line.Nodes) points.push_back({whole.Nodes[n].X, whole.Nodes[n].Y});
    std::vector<std::vector<TClippedPoint>> parts = clipper.Clip(points, line.Closed);
    for (std::vector<TClippedPoint>& part : parts) {
      TContourLine piece{line.Level, false, {}};
      // A ring inside throughout stays a ring.
      if (line.Closed && parts.size() == 1 && part.size() == points.size() + 1 &&
          part.front().Vertex == 0 && part.back().Vertex == 0) {
        part.pop_back();
        piece.Closed = true;
      }
      for (const TClippedPoint& p : part) {
        int32_t node = 0;
        if (p.Vertex >= 0) {
          const int32_t n = line.Nodes[p.Vertex];
          // Lines and parts that meet at a node of the whole map share one new node.
          if (made[n] < 0) made[n] = add(whole.Nodes[n], whole.Values[n]);
          node = made[n];
        } else {
          node = add({p.Point.X, p.Point.Y, 0.0L}, whole.Levels[line.Level]);
        }
        // Taken after add, whose push_back may move the nodes and leave an earlier reference
        // dangling.
        const TNode& at = map->Nodes[node];
        const bool repeat = !piece.Nodes.empty() && at.X == map->Nodes[piece.Nodes.back()].X &&
                            at.Y == map->Nodes[piece.Nodes.back()].Y;
        if (!repeat) piece.Nodes.push_back(node);
      }
      if (piece.Nodes.size() >= 2) lines->push_back(std::move(piece));
    }
  }
  return {std::move(map), std::move(lines)};
}

TMapLines MapLines(const std::shared_ptr<const TContourMap>& drawn, const TLineSource& source) {
  // Lines already made win over clipping again; clipping needs both the whole map and the
  // boundary, otherwise the drawn map is traced.
  if (source.Made.Lines) return source.Made;
  if (source.Whole && source.Boundary) return ClipContourLines(*source.Whole, *source.Boundary);
  return {drawn, std::make_shared<const std::vector<TContourLine>>(TraceContourLines(*drawn))};
}
