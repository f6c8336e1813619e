// The boundary cut's parts joined into one map (boundary_cut.cpp).
//
// The cut works on stretches of the map's elements, on threads, each into a
// TCutPart of its own: the elements it keeps and the pieces of those it
// clips, with its new nodes numbered as if its stretch came first.
// JoinParts puts the parts together in element order, numbering the new
// nodes as one pass would, and conforms the result: where a piece puts a
// corner inside a neighbour's edge, the neighbour is cut through it, so that
// elements meet corner to corner (a corner inside an edge leaves a crack in
// a raster fill and a spike in band outlines). The pieces of one clipped
// element are made to meet its own new nodes when they are cut
// (SplitThrough, TSegmentTest); the join finds the corners neighbours put
// on each other's edges through a grid, and works on threads too.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "contours/blanking.h"
#include "contours/contour_map.h"
#include "platform/run_jobs.h"

// Whether a point lies strictly inside segment a-b, within rounding of it,
// and how far along (in units of the segment's squared length). Rounding
// is relative to the segment's length and to the size of its coordinates:
// far from the origin a node computed on a short edge is off it, or a copy
// of its end is off that end, by the last bits of the coordinates.
class TSegmentTest {
 public:
  TSegmentTest(const TPlanePoint& a, const TPlanePoint& b)
      : a_(a), b_(b), dx_(b.X - a.X), dy_(b.Y - a.Y), square_(dx_ * dx_ + dy_ * dy_) {
    size_ = std::max({std::fabs(a.X), std::fabs(a.Y), std::fabs(b.X), std::fabs(b.Y)});
    rounding_ = square_ * 0x1p-40L + (std::fabs(dx_) + std::fabs(dy_)) * size_ * 0x1p-50L;
  }
  bool Empty() const { return !(square_ > 0); }
  // A point Holds or Touches takes lies within 2^-39 of the segment's
  // length, and 2^-49 of its coordinates' size, of its box: the box, grown
  // far more than that, passes over the rest cheaply.
  long double Growth() const {
    return (std::fabs(dx_) + std::fabs(dy_)) * 0x1p-30L + size_ * 0x1p-46L;
  }
  // Strictly inside: within rounding of an end, it is that end met again.
  bool Holds(const TPlanePoint& p, long double& along) const {
    along = (p.X - a_.X) * dx_ + (p.Y - a_.Y) * dy_;
    return along > rounding_ && along < square_ - rounding_ && OnLine(p);
  }
  // On the segment, ends included.
  bool Touches(const TPlanePoint& p) const {
    const long double along = (p.X - a_.X) * dx_ + (p.Y - a_.Y) * dy_;
    return !(along < -rounding_) && !(along > square_ + rounding_) && OnLine(p);
  }

 private:
  bool OnLine(const TPlanePoint& p) const {
    return !(std::fabs(dx_ * (p.Y - a_.Y) - dy_ * (p.X - a_.X)) > rounding_);
  }

  TPlanePoint a_, b_;
  long double dx_, dy_, square_, size_ = 0, rounding_ = 0;
};

// The node amid triangle t and its value, the means of its corners' (at(n),
// valueAt(n)), appended to nodes and values.
template <class TAt, class TValueAt>
void AppendMiddle(const std::array<int32_t, 3>& t, const TAt& at, const TValueAt& valueAt,
                  std::vector<TNode>& nodes, std::vector<long double>& values) {
  long double x = 0, y = 0, value = 0;
  for (const int32_t n : t) {
    x += at(n).X;
    y += at(n).Y;
    value += valueAt(n);
  }
  nodes.push_back(TNode{x / 3, y / 3, 0.0L});
  values.push_back(value / 3);
}

// Whether the triangle is flat: its corners on one line within rounding.
inline bool IsFlat(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c) {
  auto square = [](const TPlanePoint& u, const TPlanePoint& v) {
    return (v.X - u.X) * (v.X - u.X) + (v.Y - u.Y) * (v.Y - u.Y);
  };
  const long double ab = square(a, b), bc = square(b, c), ca = square(c, a);
  if (ab >= bc && ab >= ca) return TSegmentTest(a, b).Touches(c);
  if (bc >= ca) return TSegmentTest(b, c).Touches(a);
  return TSegmentTest(c, a).Touches(b);
}

// Element cut through the corners inside its edges (on[k]: those inside the
// edge from corner k, in order from it), turning as it does: a fan from the
// opposite corner when one edge carries corners, else a fan from a middle
// node, which middle() adds and numbers. A flat element with corners on
// several edges gives nothing: its middle would lie on its longest edge,
// inside the neighbour there, which is cut through its corners instead.
template <class TMiddle>
void SplitThrough(const std::array<int32_t, 3>& element, bool flat,
                  const std::array<std::vector<int32_t>, 3>& on, std::vector<int32_t>& outline,
                  const TMiddle& middle, std::vector<std::array<int32_t, 3>>& out) {
  int32_t edges = 0, carrying = 0;
  for (int32_t k = 0; k < 3; ++k)
    if (!on[k].empty()) {
      ++edges;
      carrying = k;
    }
  if (edges == 1) {
    const int32_t from = element[(carrying + 2) % 3];
    int32_t last = element[carrying];
    for (const int32_t n : on[carrying]) {
      out.push_back({from, last, n});
      last = n;
    }
    out.push_back({from, last, element[(carrying + 1) % 3]});
    return;
  }
  if (flat) return;
  outline.clear();
  for (int32_t k = 0; k < 3; ++k) {
    outline.push_back(element[k]);
    outline.insert(outline.end(), on[k].begin(), on[k].end());
  }
  const int32_t centre = middle();
  for (size_t i = 0; i < outline.size(); ++i)
    out.push_back({centre, outline[i], outline[(i + 1) % outline.size()]});
}

// What one stretch of the map's elements becomes: the elements it keeps or
// adds, and its new nodes, numbered from the old map's count up as if it
// came first (the join moves them past the earlier stretches' new nodes).
struct TCutPart {
  std::vector<std::array<int32_t, 3>> Elements;
  std::vector<int32_t> Bands;
  std::vector<TNode> Nodes;
  std::vector<long double> Values;
  // For each element, its edges (bit k: from corner k) that run along an
  // edge of the clipped element it is a piece of (none for an element kept
  // whole away from the boundary, all for one kept whole near it).
  std::vector<uint8_t> AlongEdges;
  std::vector<int32_t> Clipped;  // the corners of the elements it clipped
};

// The parts joined in element order and conformed, on up to `threads`
// threads (the window kept alive meanwhile); the floating-point error flags
// the threads raise are raised on the calling thread.
// With `stores` (map itself, done with), the cut takes over map's node and
// value stores where they have room for the new nodes, instead of copying
// them, once othersDone (if any) has returned: whoever else reads the map
// meanwhile must be done with it by then.
TContourMap JoinParts(const TContourMap& map, const std::vector<TCutPart>& parts, int32_t threads,
                      TContourMap* stores = nullptr, const std::function<void()>& othersDone = {});
