#include "contours/band_polygons.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "contours/contour_lines.h"
#include "contours/edge_walks.h"

namespace {

// A piece's edge, its ends joined, with the piece's band on its left.
struct TBandEdge {
  int32_t band, from, to;
};

// An edge no other piece has, by the place it holds in the edge list.
struct TLoneEdge {
  int32_t from, to;
  size_t edge;
  bool operator<(const TLoneEdge& o) const { return from < o.from; }
};

// Every piece's edges with their ends joined; edges shorter than the joining
// distance are left out.
std::vector<TBandEdge> PieceEdges(const TContourMap& map, const std::vector<int32_t>& joined) {
  std::vector<TBandEdge> edges;
  edges.reserve(map.Elements.size() * 3);
  for (size_t e = 0; e < map.Elements.size(); ++e)
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t u = joined[map.Elements[e][k]];
      const int32_t v = joined[map.Elements[e][(k + 1) % 3]];
      if (u != v) edges.push_back({map.Bands[e], u, v});
    }
  return edges;
}

// A whole edge whose other side is a run of several lone edges (pieces cut
// along it on that side only) is replaced by its parts at the run's nodes,
// so that each part meets one piece of the run.
void SplitWholeEdges(const std::vector<TNode>& nodes, std::vector<TBandEdge>& edges) {
  struct TKey {
    int32_t low, high;
    size_t edge;
    bool operator<(const TKey& o) const { return std::tie(low, high) < std::tie(o.low, o.high); }
  };
  std::vector<TKey> keys;
  keys.reserve(edges.size());
  for (size_t i = 0; i < edges.size(); ++i)
    keys.push_back({std::min(edges[i].from, edges[i].to), std::max(edges[i].from, edges[i].to), i});
  std::sort(keys.begin(), keys.end());
  std::vector<TLoneEdge> lone;
  for (size_t first = 0; first < keys.size();) {
    size_t last = first + 1;
    while (last < keys.size() && !(keys[first] < keys[last])) ++last;
    if (last == first + 1) {
      const TBandEdge& e = edges[keys[first].edge];
      lone.push_back({e.from, e.to, keys[first].edge});
    }
    first = last;
  }
  std::sort(lone.begin(), lone.end());

  std::vector<bool> replaced(edges.size(), false);
  std::vector<TBandEdge> parts;
  for (const TLoneEdge& whole : lone) {
    // The run from the whole edge's end back to its start, along it.
    const std::vector<TLoneEdge> run = RunBackAlong(nodes, lone, whole);
    if (run.empty()) continue;
    replaced[whole.edge] = true;
    const int32_t band = edges[whole.edge].band;
    for (auto piece = run.rbegin(); piece != run.rend(); ++piece)
      parts.push_back({band, piece->to, piece->from});
  }
  size_t kept = 0;
  for (size_t i = 0; i < edges.size(); ++i)
    if (!replaced[i]) edges[kept++] = edges[i];
  edges.resize(kept);
  edges.insert(edges.end(), parts.begin(), parts.end());
}

// The edges left when those run both ways within a band cancel, by band.
std::vector<TBandEdge> CancelInnerEdges(std::vector<TBandEdge> edges) {
  auto key = [](const TBandEdge& e) {
    return std::make_tuple(e.band, std::min(e.from, e.to), std::max(e.from, e.to));
  };
  std::sort(edges.begin(), edges.end(),
            [&](const TBandEdge& a, const TBandEdge& b) { return key(a) < key(b); });
  std::vector<TBandEdge> outer;
  for (size_t first = 0; first < edges.size();) {
    size_t last = first;
    int32_t net = 0;  // runs low -> high minus runs high -> low
    for (; last < edges.size() && key(edges[last]) == key(edges[first]); ++last)
      net += edges[last].from < edges[last].to ? 1 : -1;
    const int32_t low = std::get<1>(key(edges[first])), high = std::get<2>(key(edges[first]));
    for (; net > 0; --net) outer.push_back({edges[first].band, low, high});
    for (; net < 0; ++net) outer.push_back({edges[first].band, high, low});
    first = last;
  }
  return outer;
}

// Walks one band's boundary edges into closed rings, the band on the left.
class TRingWalker {
 public:
  TRingWalker(const std::vector<TNode>& nodes, std::vector<TBandEdge> edges)
      : nodes_(nodes), edges_(std::move(edges)), used_(edges_.size(), false) {
    std::sort(edges_.begin(), edges_.end(), [](const TBandEdge& a, const TBandEdge& b) {
      return std::tie(a.from, a.to) < std::tie(b.from, b.to);
    });
  }

  std::vector<std::vector<int32_t>> Walk() {
    std::vector<std::vector<int32_t>> rings;
    for (size_t i = 0; i < edges_.size(); ++i)
      if (!used_[i]) rings.push_back(Follow(i));
    return rings;
  }

 private:
  long double Direction(int32_t from, int32_t to) const {
    return std::atan2(nodes_[to].Y - nodes_[from].Y, nodes_[to].X - nodes_[from].X);
  }

  // The unused edge leaving `at` that turns least clockwise from the way
  // back to `came`: the sharpest left turn keeps to the same region.
  size_t Next(int32_t came, int32_t at) const {
    const auto range =
        std::equal_range(edges_.begin(), edges_.end(), TBandEdge{0, at, 0},
                         [](const TBandEdge& a, const TBandEdge& b) { return a.from < b.from; });
    size_t best = edges_.size();
    long double bestTurn = 0;
    const long double back = Direction(at, came);
    for (auto e = range.first; e != range.second; ++e) {
      const auto i = static_cast<size_t>(e - edges_.begin());
      if (used_[i]) continue;
      const long double turn = ClockwiseTurn(back, Direction(at, e->to));
      if (best == edges_.size() || turn < bestTurn) {
        best = i;
        bestTurn = turn;
      }
    }
    return best;
  }

  // A walk ends where it began; every node has as many edges in as out.
  std::vector<int32_t> Follow(size_t start) {
    std::vector<int32_t> ring{edges_[start].from};
    for (size_t i = start; i < edges_.size(); i = Next(edges_[i].from, edges_[i].to)) {
      used_[i] = true;
      if (edges_[i].to == ring.front()) break;
      ring.push_back(edges_[i].to);
    }
    return ring;
  }

  const std::vector<TNode>& nodes_;
  std::vector<TBandEdge> edges_;
  std::vector<bool> used_;
};

// A ring that visits a node twice split there into simple rings; rings of
// fewer than three nodes are dropped.
void SplitAtRepeats(const std::vector<int32_t>& ring, std::vector<std::vector<int32_t>>& out) {
  std::vector<int32_t> stack;
  std::unordered_map<int32_t, size_t> place;
  for (int32_t node : ring) {
    const auto seen = place.find(node);
    if (seen == place.end()) {
      place.emplace(node, stack.size());
      stack.push_back(node);
      continue;
    }
    // The loop since the node's first visit becomes a ring of its own.
    std::vector<int32_t> loop(stack.begin() + static_cast<std::ptrdiff_t>(seen->second),
                              stack.end());
    for (size_t k = seen->second + 1; k < stack.size(); ++k) place.erase(stack[k]);
    stack.resize(seen->second + 1);
    if (loop.size() >= 3) out.push_back(std::move(loop));
  }
  if (stack.size() >= 3) out.push_back(std::move(stack));
}

struct TBox {
  long double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  bool Holds(const TBox& o) const {
    return minX <= o.minX && minY <= o.minY && o.maxX <= maxX && o.maxY <= maxY;
  }
};

TBox BoxOf(const std::vector<TNode>& nodes, const std::vector<int32_t>& ring) {
  TBox box;
  for (int32_t n : ring) {
    box.minX = std::min(box.minX, nodes[n].X);
    box.minY = std::min(box.minY, nodes[n].Y);
    box.maxX = std::max(box.maxX, nodes[n].X);
    box.maxY = std::max(box.maxY, nodes[n].Y);
  }
  return box;
}

// Whether point p lies inside the ring (crossings of a ray to the right).
bool Inside(const std::vector<TNode>& nodes, const std::vector<int32_t>& ring, long double x,
            long double y) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const TNode& a = nodes[ring[i]];
    const TNode& b = nodes[ring[j]];
    if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return inside;
}

struct TRing {
  std::vector<int32_t> nodes;
  long double area;
  TBox box;
};

// One band's rings made into polygons: each hole goes to the smallest outer
// ring that holds the middle of its first edge (a hole meets its outer ring
// at single nodes at most).
void AddPolygons(const std::vector<TNode>& nodes, int32_t band,
                 std::vector<std::vector<int32_t>> rings, std::vector<TBandPolygon>& polygons) {
  std::vector<TRing> outers, holes;
  for (auto& ring : rings) {
    const long double area = RingArea(nodes, ring);
    if (area == 0) continue;  // nothing to cover
    TBox box = BoxOf(nodes, ring);
    (area > 0 ? outers : holes).push_back({std::move(ring), area, box});
  }
  std::sort(outers.begin(), outers.end(),
            [](const TRing& a, const TRing& b) { return a.area < b.area; });
  std::vector<std::vector<size_t>> holesOf(outers.size());
  for (size_t h = 0; h < holes.size(); ++h) {
    const TNode& a = nodes[holes[h].nodes[0]];
    const TNode& b = nodes[holes[h].nodes[1]];
    const long double x = a.X + (b.X - a.X) / 2, y = a.Y + (b.Y - a.Y) / 2;
    for (size_t o = 0; o < outers.size(); ++o)
      if (outers[o].area >= -holes[h].area && outers[o].box.Holds(holes[h].box) &&
          Inside(nodes, outers[o].nodes, x, y)) {
        holesOf[o].push_back(h);
        break;
      }
  }
  for (size_t o = outers.size(); o-- > 0;) {
    TBandPolygon polygon;
    polygon.Band = band;
    polygon.Rings.push_back(std::move(outers[o].nodes));
    for (size_t h : holesOf[o]) polygon.Rings.push_back(std::move(holes[h].nodes));
    polygons.push_back(std::move(polygon));
  }
}

}  // namespace

long double RingArea(const std::vector<TNode>& nodes, const std::vector<int32_t>& ring) {
  if (ring.size() < 3) return 0;
  // Relative to the first node, so that far-off coordinates lose no digits.
  const TNode& o = nodes[ring[0]];
  long double twice = 0;
  for (size_t i = 1; i + 1 < ring.size(); ++i) {
    const TNode& a = nodes[ring[i]];
    const TNode& b = nodes[ring[i + 1]];
    twice += (a.X - o.X) * (b.Y - o.Y) - (b.X - o.X) * (a.Y - o.Y);
  }
  return twice / 2;
}

std::vector<TBandPolygon> TraceBandPolygons(const TContourMap& map) {
  const std::vector<int32_t> joined = JoinCoincidentNodes(map.Nodes);
  std::vector<TBandEdge> edges = PieceEdges(map, joined);
  SplitWholeEdges(map.Nodes, edges);
  const std::vector<TBandEdge> boundary = CancelInnerEdges(std::move(edges));
  std::vector<TBandPolygon> polygons;
  // The boundary comes sorted by band: one band at a time.
  for (size_t first = 0; first < boundary.size();) {
    size_t last = first;
    while (last < boundary.size() && boundary[last].band == boundary[first].band) ++last;
    const std::vector<TBandEdge> bandEdges(boundary.begin() + static_cast<std::ptrdiff_t>(first),
                                           boundary.begin() + static_cast<std::ptrdiff_t>(last));
    std::vector<std::vector<int32_t>> rings;
    for (const auto& walked : TRingWalker(map.Nodes, bandEdges).Walk())
      SplitAtRepeats(walked, rings);
    AddPolygons(map.Nodes, boundary[first].band, std::move(rings), polygons);
    first = last;
  }
  return polygons;
}
