#include "contours/boundary_cut.h"

#include "contours/boundary_index.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace {

long double Turn(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c) {
  return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// The height of segment a-b at x (a.X <= x <= b.X or the other way), its
// ends exact.
long double HeightAt(const TPlanePoint& a, const TPlanePoint& b, long double x) {
  if (x == a.X) return a.Y;
  if (x == b.X) return b.Y;
  return a.Y + (b.Y - a.Y) * ((x - a.X) / (b.X - a.X));
}

// The new map being built: nodes of the old one kept, new ones appended.
class TCutMap {
 public:
  explicit TCutMap(const TContourMap& map) : map_(map) {
    cut_.Nodes = map.Nodes;
    cut_.Values = map.Values;
    cut_.Levels = map.Levels;
    cut_.Colors = map.Colors;
    cut_.Elements.reserve(map.Elements.size());
    cut_.Bands.reserve(map.Elements.size());
  }

  void Keep(size_t e) {
    cut_.Elements.push_back(map_.Elements[e]);
    cut_.Bands.push_back(map_.Bands[e]);
  }

  // The pieces of element e, their corners valued over e.
  void AddPieces(size_t e, const std::vector<std::array<TPlanePoint, 3>>& pieces) {
    std::map<std::pair<long double, long double>, int32_t> made;
    for (const int32_t n : map_.Elements[e]) made[{map_.Nodes[n].X, map_.Nodes[n].Y}] = n;
    for (const auto& piece : pieces) {
      std::array<int32_t, 3> corners{};
      for (int32_t k = 0; k < 3; ++k) {
        const auto [at, added] =
            made.emplace(std::make_pair(piece[k].X, piece[k].Y), static_cast<int32_t>(0));
        if (added) at->second = AddNode(e, piece[k]);
        corners[k] = at->second;
      }
      cut_.Elements.push_back(corners);
      cut_.Bands.push_back(map_.Bands[e]);
    }
  }

  TContourMap Finish() {
    // By band, then index, as every traced map's draw order: counted out.
    int32_t bands = 0;
    for (const int32_t band : cut_.Bands) bands = std::max(bands, band + 1);
    std::vector<size_t> next(static_cast<size_t>(bands) + 1, 0);
    for (const int32_t band : cut_.Bands) ++next[band + 1];
    for (size_t b = 1; b < next.size(); ++b) next[b] += next[b - 1];
    cut_.DrawOrder.resize(cut_.Elements.size());
    for (size_t i = 0; i < cut_.Bands.size(); ++i)
      cut_.DrawOrder[next[cut_.Bands[i]]++] = static_cast<int32_t>(i);
    return std::move(cut_);
  }

 private:
  // A node at p valued by the plane through e's corners.
  int32_t AddNode(size_t e, const TPlanePoint& p) {
    const auto& corners = map_.Elements[e];
    TPlanePoint c[3];
    for (int32_t k = 0; k < 3; ++k) c[k] = {map_.Nodes[corners[k]].X, map_.Nodes[corners[k]].Y};
    const long double whole = Turn(c[0], c[1], c[2]);
    long double value = map_.Values[corners[0]];
    if (whole != 0) {
      value = 0;
      for (int32_t k = 0; k < 3; ++k)
        value += map_.Values[corners[k]] * (Turn(p, c[(k + 1) % 3], c[(k + 2) % 3]) / whole);
    }
    cut_.Nodes.push_back(TNode{p.X, p.Y, 0.0L});
    cut_.Values.push_back(value);
    return static_cast<int32_t>(cut_.Nodes.size() - 1);
  }

  const TContourMap& map_;
  TContourMap cut_;
};

// A non-vertical segment, its ends in X order.
struct TSegment {
  TPlanePoint left, right;
  bool operator<(const TSegment& o) const {
    return std::tie(left.X, left.Y, right.X, right.Y) <
           std::tie(o.left.X, o.left.Y, o.right.X, o.right.Y);
  }
  bool operator==(const TSegment& o) const { return left == o.left && right == o.right; }
};

// The segments split at every ring corner lying on them (within the rounding
// of a crossing): where two rings run along the same edge of the piece, one
// ends at a crossing computed on the ring's edge, the other runs on along
// the piece's edge, and both must meet at the same points to cancel.
std::vector<TSegment> SplitAtCorners(const std::vector<TSegment>& segments,
                                     const std::vector<TPlanePoint>& corners) {
  std::vector<TSegment> split;
  for (const TSegment& s : segments) {
    const long double dx = s.right.X - s.left.X, dy = s.right.Y - s.left.Y;
    const long double square = dx * dx + dy * dy;
    std::vector<std::pair<long double, TPlanePoint>> cuts;
    for (const TPlanePoint& c : corners) {
      if (!(c.X > s.left.X && c.X < s.right.X)) continue;
      if (std::fabs(Turn(s.left, s.right, c)) > std::ldexp(square, -50)) continue;
      cuts.push_back({c.X, c});
    }
    std::sort(cuts.begin(), cuts.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    TPlanePoint from = s.left;
    for (const auto& [x, c] : cuts) {
      if (c.X > from.X) split.push_back({from, c});
      from = c.X > from.X ? c : from;
    }
    split.push_back({from, s.right});
  }
  return split;
}

// Even-odd: a segment twice over bounds nothing.
std::vector<TSegment> CancelledPairs(std::vector<TSegment> segments) {
  std::sort(segments.begin(), segments.end());
  std::vector<TSegment> kept;
  for (size_t i = 0; i < segments.size();) {
    size_t j = i;
    while (j < segments.size() && segments[j] == segments[i]) ++j;
    if ((j - i) % 2 == 1) kept.push_back(segments[i]);
    i = j;
  }
  return kept;
}

// The rings with corners closer than the rounding of a crossing made one:
// where a ring passes through a corner of the piece, its crossing there is
// the corner itself. The anchors (the piece's corners) are taken first.
std::vector<TRing> Snapped(const std::vector<TRing>& rings, const TRing& anchors) {
  long double span = 0;
  for (const TRing& ring : rings)
    for (const TPlanePoint& p : ring)
      for (const TPlanePoint& q : {ring[0], anchors.empty() ? ring[0] : anchors[0]})
        span = std::max({span, std::fabs(p.X - q.X), std::fabs(p.Y - q.Y)});
  const long double near = std::ldexp(span, -50);
  std::vector<TPlanePoint> taken(anchors.begin(), anchors.end());
  std::vector<TRing> snapped;
  for (const TRing& ring : rings) {
    TRing run;
    for (TPlanePoint p : ring) {
      const auto same = std::find_if(taken.begin(), taken.end(), [&](const TPlanePoint& q) {
        return std::fabs(p.X - q.X) <= near && std::fabs(p.Y - q.Y) <= near;
      });
      if (same == taken.end())
        taken.push_back(p);
      else
        p = *same;
      if (run.empty() || !(run.back() == p)) run.push_back(p);
    }
    while (run.size() > 1 && run.back() == run.front()) run.pop_back();
    if (run.size() >= 3) snapped.push_back(std::move(run));
  }
  return snapped;
}

TPlanePoint Middle(const std::array<TPlanePoint, 3>& piece) {
  return {(piece[0].X + piece[1].X + piece[2].X) / 3, (piece[0].Y + piece[1].Y + piece[2].Y) / 3};
}

bool SamePoints(const TRing& ring, const std::array<TPlanePoint, 3>& piece) {
  if (ring.size() != piece.size()) return false;
  for (const TPlanePoint& p : ring)
    if (std::find(piece.begin(), piece.end(), p) == piece.end()) return false;
  return true;
}

}  // namespace

std::vector<std::array<TPlanePoint, 3>> SlabTriangles(const std::vector<TRing>& unsnapped,
                                                      const TRing& anchors) {
  const std::vector<TRing> rings = Snapped(unsnapped, anchors);
  std::vector<TSegment> segments;
  std::vector<TPlanePoint> corners;
  for (const TRing& ring : rings)
    for (size_t i = 0; i < ring.size(); ++i) {
      corners.push_back(ring[i]);
      const TPlanePoint& p = ring[i];
      const TPlanePoint& q = ring[(i + 1) % ring.size()];
      if (p.X < q.X) segments.push_back({p, q});
      if (q.X < p.X) segments.push_back({q, p});
    }
  segments = CancelledPairs(SplitAtCorners(segments, corners));
  std::vector<long double> xs;
  for (const TPlanePoint& p : corners) xs.push_back(p.X);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

  std::vector<std::array<TPlanePoint, 3>> triangles;
  struct TCrossing {
    long double left, right;
  };
  std::vector<TCrossing> crossings;
  for (size_t s = 0; s + 1 < xs.size(); ++s) {
    const long double x0 = xs[s], x1 = xs[s + 1];
    // The segments spanning the slab, bottom to top.
    crossings.clear();
    for (const TSegment& segment : segments)
      if (segment.left.X <= x0 && segment.right.X >= x1)
        crossings.push_back(
            {HeightAt(segment.left, segment.right, x0), HeightAt(segment.left, segment.right, x1)});
    std::sort(crossings.begin(), crossings.end(), [](const TCrossing& a, const TCrossing& b) {
      return a.left + a.right < b.left + b.right;
    });
    // Even-odd: inside between the first and second, the third and fourth...
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const TPlanePoint quad[4] = {{x0, crossings[i].left},
                                   {x1, crossings[i].right},
                                   {x1, crossings[i + 1].right},
                                   {x0, crossings[i + 1].left}};
      for (const auto& [a, b, c] : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
        if (Turn(quad[a], quad[b], quad[c]) > 0) triangles.push_back({quad[a], quad[b], quad[c]});
    }
  }
  return triangles;
}

namespace {

// The cut, with the questions about the boundary asked of `index` and the
// clipping done by `clip`.
// Elements ahead whose nodes are fetched early: the nodes lie anywhere in
// memory, and waiting for each in turn would cost more than the cut itself.
constexpr size_t kFetchAhead = 8;

template <class TClip>
TContourMap CutMap(const TContourMap& map, const TBoundaryIndex& index, const TClip& clip) {
  TCutMap cut(map);
  const size_t count = map.Elements.size();
  for (size_t e = 0; e < count; ++e) {
    if (e + kFetchAhead < count)
      for (const int32_t n : map.Elements[e + kFetchAhead]) {
        __builtin_prefetch(&map.Nodes[n].X);
        __builtin_prefetch(&map.Nodes[n].Y);
      }
    std::array<TPlanePoint, 3> corners;
    for (int32_t k = 0; k < 3; ++k) {
      const TNode& node = map.Nodes[map.Elements[e][k]];
      corners[k] = {node.X, node.Y};
    }
    const TPlanePoint low{std::min({corners[0].X, corners[1].X, corners[2].X}),
                          std::min({corners[0].Y, corners[1].Y, corners[2].Y})};
    const TPlanePoint high{std::max({corners[0].X, corners[1].X, corners[2].X}),
                           std::max({corners[0].Y, corners[1].Y, corners[2].Y})};
    // Untouched by the boundary: wholly inside or wholly outside.
    if (!index.Touches(low, high)) {
      if (index.Inside(Middle(corners))) cut.Keep(e);
      continue;
    }
    if (!(Turn(corners[0], corners[1], corners[2]) > 0)) continue;  // no area to keep
    const TRing piece(corners.begin(), corners.end());
    const std::vector<TRing> rings = clip(piece);
    // Wholly inside, unless a ring clipped to a needle was dropped as flat:
    // then the middle tells.
    if (rings.size() == 1 && SamePoints(rings[0], corners)) {
      if (index.Inside(Middle(corners))) cut.Keep(e);
    } else
      cut.AddPieces(e, SlabTriangles(rings, piece));
  }
  return cut.Finish();
}

}  // namespace

TContourMap CutMapToBoundary(const TContourMap& map, const TBoundary& boundary) {
  const TBoundaryClipper clipper(boundary);
  return CutMap(map, TBoundaryIndex(boundary, false),
                [&](const TRing& piece) { return clipper.Clip(piece); });
}

TContourMap WholeRingCutMapToBoundary(const TContourMap& map, const TBoundary& boundary) {
  return CutMap(map, TBoundaryIndex(boundary, true),
                [&](const TRing& piece) { return ClipToBoundary(boundary, piece); });
}
