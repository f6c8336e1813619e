#include "contours/boundary_cut.h"

#include "contours/boundary_index.h"
#include "contours/boundary_join.h"
#include "contours/boundary_spots.h"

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

// New nodes of one clipped element met one by one, each piece against all:
// above this count the join's grid finds them instead.
constexpr size_t kLocalCorners = 48;

class TCutMap {
 public:
  TCutMap(const TContourMap& map, TCutPart& part) : map_(map), part_(part) {}

  void Keep(size_t e) {
    part_.Elements.push_back(map_.Elements[e]);
    part_.Bands.push_back(map_.Bands[e]);
    part_.AlongEdges.push_back(0);
  }

  // Element e whole, near the boundary: its neighbours may be clipped, and
  // a neighbour cut at a level where e was not has corners inside e's
  // edges with none at their ends, so the join asks about all of its
  // edges, and its corners, as a clipped element's, about theirs.
  void KeepNear(size_t e) {
    Keep(e);
    part_.AlongEdges.back() = 7;
    part_.Clipped.insert(part_.Clipped.end(), map_.Elements[e].begin(), map_.Elements[e].end());
  }

  // The pieces of element e, their corners valued over e. A corner of one
  // piece inside an edge of another cuts that piece through it (as the join
  // does between elements): inside e, only e's own new nodes can be such
  // corners. A neighbour's new node can be one only inside an edge that runs
  // along an edge of e: such edges are marked for the join.
  void AddPieces(size_t e, const std::vector<std::array<TPlanePoint, 3>>& pieces) {
    const auto& element = map_.Elements[e];
    part_.Clipped.insert(part_.Clipped.end(), element.begin(), element.end());
    std::map<std::pair<long double, long double>, int32_t> made;
    for (const int32_t n : element) made[{map_.Nodes[n].X, map_.Nodes[n].Y}] = n;
    const size_t firstNew = part_.Nodes.size();
    triangles_.clear();
    for (const auto& piece : pieces) {
      std::array<int32_t, 3> corners{};
      for (int32_t k = 0; k < 3; ++k) {
        const auto [at, added] =
            made.emplace(std::make_pair(piece[k].X, piece[k].Y), static_cast<int32_t>(0));
        if (added) at->second = AddNode(e, piece[k]);
        corners[k] = at->second;
      }
      triangles_.push_back(corners);
    }
    const size_t lastNew = part_.Nodes.size();
    const bool local = lastNew - firstNew <= kLocalCorners;
    // Which of e's edges each new node lies on (all, when left to the join).
    onEdges_.clear();
    for (size_t n = firstNew; n < lastNew; ++n)
      onEdges_.push_back(local ? OnEdges(element, part_.Nodes[n]) : 7);
    auto edgesOf = [&](int32_t n) -> uint8_t {
      for (int32_t k = 0; k < 3; ++k)  // corner k: on edges k and k - 1
        if (n == element[k]) return static_cast<uint8_t>((1U << k) | (1U << (k + 2) % 3));
      const size_t i = static_cast<size_t>(n) - map_.Nodes.size() - firstNew;
      return i < onEdges_.size() ? onEdges_[i] : 0;  // a middle node: on none
    };
    for (const auto& triangle : triangles_) {
      bool any = false;
      for (int32_t k = 0; local && k < 3; ++k) {
        on_[k].clear();
        CornersOn(triangle[k], triangle[(k + 1) % 3], firstNew, lastNew, on_[k]);
        any = any || !on_[k].empty();
      }
      const size_t first = part_.Elements.size();
      if (any)
        SplitThrough(
            triangle, Flat(triangle), on_, outline_, [&] { return AddMiddle(triangle); },
            part_.Elements);
      else
        part_.Elements.push_back(triangle);
      part_.Bands.resize(part_.Elements.size(), map_.Bands[e]);
      for (size_t t = first; t < part_.Elements.size(); ++t) {
        uint8_t along = 0;
        for (int32_t k = 0; k < 3; ++k)
          if (edgesOf(part_.Elements[t][k]) & edgesOf(part_.Elements[t][(k + 1) % 3]))
            along = static_cast<uint8_t>(along | (1U << k));
        part_.AlongEdges.push_back(along);
      }
    }
  }

 private:
  const TNode& At(int32_t n) const {
    return n < static_cast<int32_t>(map_.Nodes.size()) ? map_.Nodes[n]
                                                       : part_.Nodes[n - map_.Nodes.size()];
  }

  // The edges of the element p lies on (bit k: from corner k), within
  // rounding, ends included.
  uint8_t OnEdges(const std::array<int32_t, 3>& element, const TNode& p) const {
    uint8_t on = 0;
    for (int32_t k = 0; k < 3; ++k) {
      const TNode &a = At(element[k]), &b = At(element[(k + 1) % 3]);
      if (TSegmentTest({a.X, a.Y}, {b.X, b.Y}).Touches({p.X, p.Y}))
        on = static_cast<uint8_t>(on | (1U << k));
    }
    return on;
  }

  bool Flat(const std::array<int32_t, 3>& triangle) const {
    const TNode &a = At(triangle[0]), &b = At(triangle[1]), &c = At(triangle[2]);
    return IsFlat({a.X, a.Y}, {b.X, b.Y}, {c.X, c.Y});
  }

  // The new nodes first .. last - 1 (part numbers) strictly inside u-v, from u on.
  void CornersOn(int32_t u, int32_t v, size_t first, size_t last, std::vector<int32_t>& on) {
    const TSegmentTest test({At(u).X, At(u).Y}, {At(v).X, At(v).Y});
    if (test.Empty()) return;
    found_.clear();
    long double along = 0;
    for (size_t i = first; i < last; ++i) {
      const auto n = static_cast<int32_t>(map_.Nodes.size() + i);
      if (n != u && n != v && test.Holds({part_.Nodes[i].X, part_.Nodes[i].Y}, along))
        found_.push_back({along, n});
    }
    std::sort(found_.begin(), found_.end());
    for (const auto& [at, n] : found_) on.push_back(n);
  }

  // A new node amid the triangle, valued as the mean of its corners.
  int32_t AddMiddle(const std::array<int32_t, 3>& triangle) {
    AppendMiddle(
        triangle, [&](int32_t n) -> const TNode& { return At(n); },
        [&](int32_t n) {
          return n < static_cast<int32_t>(map_.Nodes.size()) ? map_.Values[n]
                                                             : part_.Values[n - map_.Nodes.size()];
        },
        part_.Nodes, part_.Values);
    return static_cast<int32_t>(map_.Nodes.size() + part_.Nodes.size() - 1);
  }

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
    part_.Nodes.push_back(TNode{p.X, p.Y, 0.0L});
    part_.Values.push_back(value);
    return static_cast<int32_t>(map_.Nodes.size() + part_.Nodes.size() - 1);
  }

  const TContourMap& map_;
  TCutPart& part_;
  std::vector<std::array<int32_t, 3>> triangles_;
  std::array<std::vector<int32_t>, 3> on_;
  std::vector<std::pair<long double, int32_t>> found_;
  std::vector<int32_t> outline_;
  std::vector<uint8_t> onEdges_;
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

// The side of line u -> v that p lies on, when it is plainly one (far beyond
// the rounding of the turn): 1 left, -1 right, 0 unsure.
int PlainSide(const TPlanePoint& u, const TPlanePoint& v, const TPlanePoint& p) {
  const long double turn = Turn(u, v, p);
  const long double margin =
      (std::fabs(v.X - u.X) * std::fabs(p.Y - u.Y) + std::fabs(v.Y - u.Y) * std::fabs(p.X - u.X)) *
      0x1p-40L;
  return turn > margin ? 1 : turn < -margin ? -1 : 0;
}

// Whether segment a-b plainly keeps clear of the counter-clockwise triangle:
// both ends outside one of its edges, or all of it on one side of the
// segment's line.
bool PlainlyApart(const std::array<TPlanePoint, 3>& triangle, const TPlanePoint& a,
                  const TPlanePoint& b) {
  for (int32_t k = 0; k < 3; ++k) {
    const TPlanePoint &u = triangle[k], &v = triangle[(k + 1) % 3];
    if (PlainSide(u, v, a) < 0 && PlainSide(u, v, b) < 0) return true;
  }
  const int side = PlainSide(a, b, triangle[0]);
  return side != 0 && PlainSide(a, b, triangle[1]) == side && PlainSide(a, b, triangle[2]) == side;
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

// Whether every boundary edge near the box low .. high of the triangle plainly
// keeps clear of it.
bool ClearOfBoundary(const TBoundaryIndex& index, const std::array<TPlanePoint, 3>& triangle,
                     const TPlanePoint& low, const TPlanePoint& high) {
  bool clear = true;
  index.ForEdgesNear(low, high, [&](const TPlanePoint& a, const TPlanePoint& b) {
    clear = clear && PlainlyApart(triangle, a, b);
  });
  return clear;
}

// Elements ahead whose corners' spots are fetched early: the nodes lie
// anywhere, and waiting for each in turn would cost more than the cut itself.
constexpr size_t kFetchAhead = 16;

// Elements first .. end - 1 cut into part.
template <class TClip>
void CutRange(const TContourMap& map, const TBoundaryIndex& index,
              const std::vector<TBoundaryIndex::TSpot>& spots, const TClip& clip, size_t first,
              size_t end, TCutPart& part) {
  TCutMap cut(map, part);
  // Room for every element kept: growing by copies would touch fresh memory twice over.
  part.Elements.reserve(end - first);
  part.Bands.reserve(end - first);
  for (size_t e = first; e < end; ++e) {
    if (e + kFetchAhead < end)
      for (const int32_t n : map.Elements[e + kFetchAhead]) __builtin_prefetch(&spots[n]);
    // Far from the boundary: decided by the corners' spots.
    const auto& element = map.Elements[e];
    const auto side = index.SideOf(spots[element[0]], spots[element[1]], spots[element[2]]);
    if (side == TBoundaryIndex::TSpotSide::Inside) cut.Keep(e);
    if (side != TBoundaryIndex::TSpotSide::Unsure) continue;
    std::array<TPlanePoint, 3> corners;
    for (int32_t k = 0; k < 3; ++k) {
      const TNode& node = map.Nodes[element[k]];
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
    // Near the boundary but plainly clear of each edge: the same.
    if (ClearOfBoundary(index, corners, low, high)) {
      if (index.Inside(Middle(corners))) cut.KeepNear(e);
      continue;
    }
    const TRing piece(corners.begin(), corners.end());
    const std::vector<TRing> rings = clip(piece);
    // Wholly inside, unless a ring clipped to a needle was dropped as flat:
    // then the middle tells.
    if (rings.size() == 1 && SamePoints(rings[0], corners)) {
      if (index.Inside(Middle(corners))) cut.Keep(e);
    } else
      cut.AddPieces(e, SlabTriangles(rings, piece));
  }
}

// The cut, with the questions about the boundary asked of `index` and the
// clipping done by `clip`: in stretches of elements on threads when there
// are many, each cut on its own and the parts joined in order, which gives
// the bits one pass gives.
template <class TClip>
TContourMap CutMap(const TContourMap& map, const TBoundaryIndex& index, const TClip& clip,
                   int32_t threads, TContourMap* stores = nullptr,
                   const std::function<void()>& othersDone = {}) {
  // In stretches of elements (a few a thread, when there are many), dealt
  // out as threads come free, so a slow one (many clipped elements) does not
  // hold up the others.
  std::vector<TCutPart> parts(platform::RangesFor(map.Elements.size(), threads).Count);
  const std::vector<TBoundaryIndex::TSpot> spots = SpotsOf(map.Nodes, index, threads);
  platform::RunRanges(map.Elements.size(), threads, [&](size_t p, size_t first, size_t end) {
    CutRange(map, index, spots, clip, first, end, parts[p]);
  });
  return JoinParts(map, parts, threads, stores, othersDone);
}

}  // namespace

TContourMap CutMapToBoundary(const TContourMap& map, const TBoundary& boundary, int32_t threads) {
  const TBoundaryClipper clipper(boundary);
  return CutMap(
      map, TBoundaryIndex(boundary, false), [&](const TRing& piece) { return clipper.Clip(piece); },
      threads);
}

TContourMap CutMapToBoundary(TContourMap&& map, const TBoundary& boundary, int32_t threads,
                             const std::function<void()>& othersDone) {
  const TBoundaryClipper clipper(boundary);
  return CutMap(
      map, TBoundaryIndex(boundary, false), [&](const TRing& piece) { return clipper.Clip(piece); },
      threads, &map, othersDone);
}

TContourMap WholeRingCutMapToBoundary(const TContourMap& map, const TBoundary& boundary) {
  return CutMap(
      map, TBoundaryIndex(boundary, true),
      [&](const TRing& piece) { return ClipToBoundary(boundary, piece); }, 1);
}
