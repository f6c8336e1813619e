#include "contours/contour_lines.h"

#include "contours/edge_walks.h"
#include "contours/level_tolerance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

// Union-find over node numbers, each set named by its lowest member.
class TNodeSets {
 public:
  explicit TNodeSets(size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int32_t Find(int32_t node) {
    while (parent_[node] != node) {
      parent_[node] = parent_[parent_[node]];
      node = parent_[node];
    }
    return node;
  }
  void Join(int32_t a, int32_t b) {
    a = Find(a);
    b = Find(b);
    if (a < b) parent_[b] = a;
    if (b < a) parent_[a] = b;
  }

 private:
  std::vector<int32_t> parent_;
};

// A node's cell on a grid of the joining distance: nodes that may be joined
// lie in the same or neighbouring cells.
struct TCell {
  int64_t x, y;
  int32_t node;
  bool operator<(const TCell& o) const { return std::tie(x, y, node) < std::tie(o.x, o.y, o.node); }
};

// One side of an element edge, by its two joined ends, lower first.
struct TEdgeSide {
  int32_t low, high;
  bool forward;  // the element runs low -> high (counter-clockwise)
  int32_t band;
};

struct TSegment {
  int32_t from, to;
  bool operator<(const TSegment& o) const { return std::tie(from, to) < std::tie(o.from, o.to); }
};

// An edge with an element on one side only, as that element runs round it.
struct TLoneEdge {
  int32_t from, to, band;
  bool operator<(const TLoneEdge& o) const { return from < o.from; }
};

// The segments of the levels between band `left` (left of from -> to) and
// band `right`, the higher band on each segment's left.
void AddBetween(int32_t from, int32_t to, int32_t left, int32_t right,
                std::vector<std::vector<TSegment>>& segments) {
  for (int32_t k = right; k < left; ++k) segments[k].push_back({from, to});
  for (int32_t k = left; k < right; ++k) segments[k].push_back({to, from});
}

// A lone edge whose other side is a run of lone edges of other elements
// (where a cut split the edge on one side only): each piece of the run is
// paired with the whole edge. A lone edge with no such run is on the edge of
// the triangulated area.
void PairSplitEdges(const std::vector<TNode>& nodes, std::vector<TLoneEdge> lone,
                    std::vector<std::vector<TSegment>>& segments) {
  std::sort(lone.begin(), lone.end());
  for (const TLoneEdge& whole : lone) {
    const std::vector<TLoneEdge> run = RunBackAlong(nodes, lone, whole);
    if (run.empty()) continue;
    for (const TLoneEdge& piece : run)
      AddBetween(piece.from, piece.to, piece.band, whole.band, segments);
  }
}

// Each node's band when its value lies well inside it, more than eight
// level tolerances from either level bounding it; -1 near a level. An edge
// whose two ends lie well inside one band is no level's line: tracing cut
// every element along each level its corners lie beyond the tolerance on
// both sides of, so the third corner of either element on the edge lies
// within the tolerance of that band's levels, and the element's mean (its
// band) inside the band. Such edges are most of a map's; leaving them out
// leaves the lines as they are. Levels out of order, values that are not
// finite or all zero: every node near a level.
std::vector<int32_t> InnerBands(const TContourMap& map) {
  std::vector<int32_t> inner(map.Nodes.size(), -1);
  const std::vector<long double>& levels = map.Levels;
  if (levels.empty() || map.Values.size() != map.Nodes.size()) return inner;
  long double magnitude = 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    if (!std::isfinite(levels[k]) || (k > 0 && !(levels[k - 1] < levels[k]))) return inner;
    magnitude = std::max(magnitude, std::fabs(levels[k]));
  }
  for (long double v : map.Values) {
    if (!std::isfinite(v)) return inner;
    magnitude = std::max(magnitude, std::fabs(v));
  }
  const long double margin = 8 * kRelativeLevelTolerance * magnitude;
  if (!(margin > 0)) return inner;
  for (size_t i = 0; i < map.Values.size(); ++i) {
    const long double v = map.Values[i];
    const auto band = std::upper_bound(levels.begin(), levels.end(), v) - levels.begin();
    const bool clearBelow = band == 0 || v - levels[band - 1] > margin;
    const bool clearAbove = static_cast<size_t>(band) == levels.size() || levels[band] - v > margin;
    if (clearBelow && clearAbove) inner[i] = static_cast<int32_t>(band);
  }
  return inner;
}

// The bands on each side of every joined edge with elements on both sides,
// turned into the oriented segments of the levels between them. Edges well
// inside a band are passed over (InnerBands). The sides are grouped by their
// lower end in one counting pass (a node has a handful of edges), then by
// their higher end within the group: linear in the elements, where sorting
// every side took most of the time on large maps.
std::vector<std::vector<TSegment>> LevelSegments(const TContourMap& map,
                                                 const std::vector<int32_t>& joined,
                                                 const std::vector<int32_t>& inner) {
  // The joined ends of the element's edge k, or none for an edge inside a
  // band or shorter than the joining distance.
  auto edge = [&](const std::array<int32_t, 3>& element, int32_t k, int32_t& u, int32_t& v) {
    const int32_t a = element[k], b = element[(k + 1) % 3];
    if (inner[a] >= 0 && inner[a] == inner[b]) return false;
    u = joined[a];
    v = joined[b];
    return u != v;
  };
  // How many sides each node is the lower end of, then where its run starts.
  std::vector<int32_t> start(map.Nodes.size() + 1, 0);
  for (const auto& element : map.Elements)
    for (int32_t k = 0, u, v; k < 3; ++k)
      if (edge(element, k, u, v)) ++start[std::min(u, v) + 1];
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<TEdgeSide> sides(static_cast<size_t>(start.back()));
  std::vector<int32_t> next(start.begin(), start.end() - 1);
  for (size_t e = 0; e < map.Elements.size(); ++e)
    for (int32_t k = 0, u, v; k < 3; ++k)
      if (edge(map.Elements[e], k, u, v))
        sides[next[std::min(u, v)]++] = {std::min(u, v), std::max(u, v), u < v, map.Bands[e]};

  std::vector<std::vector<TSegment>> segments(map.Levels.size());
  std::vector<TLoneEdge> lone;
  for (size_t node = 0; node + 1 < start.size(); ++node) {
    // The node's few sides in order of their higher end.
    const auto from = sides.begin() + start[node], to = sides.begin() + start[node + 1];
    for (auto i = from; i != to; ++i)
      for (auto j = i; j != from && j->high < (j - 1)->high; --j) std::iter_swap(j, j - 1);
    for (auto first = from; first != to;) {
      auto last = first;
      while (last != to && last->high == first->high) ++last;
      // The highest and lowest band on each side.
      int32_t backLow = -1, backHigh = -1, foreLow = -1, foreHigh = -1;
      for (auto i = first; i != last; ++i) {
        int32_t& low = i->forward ? foreLow : backLow;
        int32_t& high = i->forward ? foreHigh : backHigh;
        if (low < 0 || i->band < low) low = i->band;
        if (i->band > high) high = i->band;
      }
      const int32_t a = first->low, b = first->high;
      if (foreLow >= 0 && backLow >= 0) {
        // Higher band on the left: forward side above runs a -> b.
        for (int32_t k = backLow; k < foreHigh; ++k) segments[k].push_back({a, b});
        for (int32_t k = foreLow; k < backHigh; ++k) segments[k].push_back({b, a});
      } else if (foreLow >= 0) {
        lone.push_back({a, b, foreHigh});
      } else {
        lone.push_back({b, a, backHigh});
      }
      first = last;
    }
  }
  PairSplitEdges(map.Nodes, std::move(lone), segments);
  return segments;
}

class TLineWalker {
 public:
  TLineWalker(const std::vector<TNode>& nodes, std::vector<TSegment> segments)
      : nodes_(nodes), segments_(std::move(segments)), used_(segments_.size(), false) {
    std::sort(segments_.begin(), segments_.end());
    segments_.erase(std::unique(segments_.begin(), segments_.end(),
                                [](const TSegment& a, const TSegment& b) {
                                  return a.from == b.from && a.to == b.to;
                                }),
                    segments_.end());
    used_.assign(segments_.size(), false);
  }

  void Walk(int32_t level, std::vector<TContourLine>& lines) {
    // Open lines start where more segments leave a node than arrive at it.
    std::vector<int32_t> arrivals;
    for (const TSegment& s : segments_) arrivals.push_back(s.to);
    std::sort(arrivals.begin(), arrivals.end());
    for (size_t i = 0; i < segments_.size(); ++i) {
      if (used_[i]) continue;
      const int32_t from = segments_[i].from;
      const auto leaving = Leaving(from);
      const auto arriving = std::equal_range(arrivals.begin(), arrivals.end(), from);
      const auto arrivingCount = static_cast<size_t>(arriving.second - arriving.first);
      if (leaving.second - leaving.first > arrivingCount) lines.push_back(Follow(level, i));
    }
    for (size_t i = 0; i < segments_.size(); ++i)
      if (!used_[i]) lines.push_back(Follow(level, i));
  }

 private:
  std::pair<size_t, size_t> Leaving(int32_t node) const {
    const auto range =
        std::equal_range(segments_.begin(), segments_.end(), TSegment{node, 0},
                         [](const TSegment& a, const TSegment& b) { return a.from < b.from; });
    return {static_cast<size_t>(range.first - segments_.begin()),
            static_cast<size_t>(range.second - segments_.begin())};
  }

  long double Direction(int32_t from, int32_t to) const {
    return std::atan2(nodes_[to].Y - nodes_[from].Y, nodes_[to].X - nodes_[from].X);
  }

  // The unused segment leaving `at` that turns least clockwise from the way
  // back to `came`: it bounds the same band region as the segment just walked.
  size_t Next(int32_t came, int32_t at) const {
    const auto range = Leaving(at);
    size_t best = segments_.size();
    long double bestTurn = 0;
    const long double back = Direction(at, came);
    for (size_t i = range.first; i < range.second; ++i) {
      if (used_[i]) continue;
      const long double turn = ClockwiseTurn(back, Direction(at, segments_[i].to));
      if (best == segments_.size() || turn < bestTurn) {
        best = i;
        bestTurn = turn;
      }
    }
    return best;
  }

  TContourLine Follow(int32_t level, size_t start) {
    TContourLine line;
    line.Level = level;
    line.Nodes.push_back(segments_[start].from);
    // A walk ends where it began (a ring) or where no unused segment leaves.
    for (size_t i = start; i < segments_.size(); i = Next(segments_[i].from, segments_[i].to)) {
      used_[i] = true;
      line.Nodes.push_back(segments_[i].to);
      if (segments_[i].to == line.Nodes.front()) break;
    }
    if (line.Nodes.size() > 2 && line.Nodes.back() == line.Nodes.front()) {
      line.Closed = true;
      line.Nodes.pop_back();
    }
    return line;
  }

  const std::vector<TNode>& nodes_;
  std::vector<TSegment> segments_;
  std::vector<bool> used_;
};

}  // namespace

namespace {

// JoinCoincidentNodes over the nodes i with takesPart(i); the others stay alone.
template <class TakesPart>
std::vector<int32_t> JoinNodes(const std::vector<TNode>& nodes, TakesPart takesPart) {
  long double scale = 0;
  for (const TNode& n : nodes) scale = std::max({scale, std::fabs(n.X), std::fabs(n.Y)});
  TNodeSets sets(nodes.size());
  // A map of nothing but zeros (or of tiny coordinates) is joined into one cell.
  long double distance = std::ldexp(scale, -52);
  if (!(distance > 0)) distance = scale > 0 ? scale : 1.0L;
  std::vector<TCell> cells;
  cells.reserve(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i)
    if (takesPart(i))
      cells.push_back({static_cast<int64_t>(std::floor(nodes[i].X / distance)),
                       static_cast<int64_t>(std::floor(nodes[i].Y / distance)),
                       static_cast<int32_t>(i)});
  std::sort(cells.begin(), cells.end());
  auto close = [&](int32_t a, int32_t b) {
    return std::fabs(nodes[a].X - nodes[b].X) <= distance &&
           std::fabs(nodes[a].Y - nodes[b].Y) <= distance;
  };
  // The neighbouring cells ahead in the sorted order, (x, y + 1) and
  // (x + 1, y - 1 .. y + 1), each found by a pointer that only moves forward.
  constexpr std::array<std::array<int64_t, 2>, 4> kAhead = {{{0, 1}, {1, -1}, {1, 0}, {1, 1}}};
  std::array<size_t, 4> ahead = {0, 0, 0, 0};
  for (size_t i = 0; i < cells.size(); ++i) {
    const TCell& cell = cells[i];
    for (size_t j = i + 1; j < cells.size() && cells[j].x == cell.x && cells[j].y == cell.y; ++j)
      if (close(cell.node, cells[j].node)) sets.Join(cell.node, cells[j].node);
    for (size_t k = 0; k < kAhead.size(); ++k) {
      const TCell target{cell.x + kAhead[k][0], cell.y + kAhead[k][1], 0};
      size_t& at = ahead[k];
      while (at < cells.size() && cells[at] < target) ++at;
      for (size_t j = at; j < cells.size() && cells[j].x == target.x && cells[j].y == target.y; ++j)
        if (close(cell.node, cells[j].node)) sets.Join(cell.node, cells[j].node);
    }
  }
  std::vector<int32_t> joined(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) joined[i] = sets.Find(static_cast<int32_t>(i));
  return joined;
}

}  // namespace

std::vector<int32_t> JoinCoincidentNodes(const std::vector<TNode>& nodes) {
  return JoinNodes(nodes, [](size_t) { return true; });
}

std::vector<TContourLine> TraceContourLines(const TContourMap& map) {
  // Nodes well inside a band are on no line: only those near a level are joined.
  const std::vector<int32_t> inner = InnerBands(map);
  const std::vector<int32_t> joined = JoinNodes(map.Nodes, [&](size_t i) { return inner[i] < 0; });
  std::vector<std::vector<TSegment>> segments = LevelSegments(map, joined, inner);
  std::vector<TContourLine> lines;
  for (size_t k = 0; k < segments.size(); ++k)
    TLineWalker(map.Nodes, std::move(segments[k])).Walk(static_cast<int32_t>(k), lines);
  return lines;
}
