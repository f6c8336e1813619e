#include "contours/blanking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

// The ring's points without repeats in a row and without a closing repeat.
TRing DistinctRun(const TRing& ring) {
  TRing run;
  for (const TPlanePoint& p : ring)
    if (run.empty() || !(run.back() == p)) run.push_back(p);
  while (run.size() > 1 && run.back() == run.front()) run.pop_back();
  return run;
}

// Twice the signed area of triangle a b c: positive when counter-clockwise.
long double Turn(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c) {
  return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

int Sign(long double v) { return (v > 0) - (v < 0); }

bool OnSegment(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& p) {
  return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
         p.Y <= std::max(a.Y, b.Y);
}

// Whether segments a-b and c-d have any point in common.
bool SegmentsMeet(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c,
                  const TPlanePoint& d) {
  const int d1 = Sign(Turn(c, d, a)), d2 = Sign(Turn(c, d, b));
  const int d3 = Sign(Turn(a, b, c)), d4 = Sign(Turn(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
         (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

struct TRingEdge {
  TPlanePoint a, b;
  int32_t polygon, ring, index, count;  // index of the edge within its ring of count edges
};

std::string RingName(int32_t polygon, int32_t ring) {
  std::ostringstream name;
  name << "ring " << ring + 1 << " of polygon " << polygon + 1;
  return name.str();
}

// A point segments a-b and c-d have in common (they meet): where they cross,
// or an end of one lying on the other other than `shared`.
TPlanePoint MeetingPoint(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c,
                         const TPlanePoint& d, const TPlanePoint* shared) {
  const long double sa = Turn(c, d, a), sb = Turn(c, d, b);
  if (Sign(sa) * Sign(sb) < 0 && Sign(Turn(a, b, c)) * Sign(Turn(a, b, d)) < 0) {
    const long double t = sa / (sa - sb);
    return {(b.X - a.X) * t + a.X, (b.Y - a.Y) * t + a.Y};
  }
  const std::array<std::pair<TPlanePoint, bool>, 4> ends = {
      {{a, Sign(sa) == 0 && OnSegment(c, d, a)},
       {b, Sign(sb) == 0 && OnSegment(c, d, b)},
       {c, Sign(Turn(a, b, c)) == 0 && OnSegment(a, b, c)},
       {d, Sign(Turn(a, b, d)) == 0 && OnSegment(a, b, d)}}};
  for (const auto& [end, on] : ends)
    if (on && !(shared && end == *shared)) return end;
  return a;
}

// Edges of one ring that follow each other share their common end only.
bool Neighbours(const TRingEdge& e, const TRingEdge& f) {
  if (e.polygon != f.polygon || e.ring != f.ring) return false;
  const int32_t gap = std::abs(e.index - f.index);
  return gap == 1 || gap == e.count - 1;
}

std::vector<TRing> Rings(const TBoundary& boundary) {
  std::vector<TRing> rings;
  for (const TBoundaryPolygon& polygon : boundary) {
    rings.push_back(DistinctRun(polygon.Outer));
    for (const TRing& hole : polygon.Holes) rings.push_back(DistinctRun(hole));
  }
  return rings;
}

// The point where segment p-q crosses the line through u and v, the line's
// ends taken in a fixed order so that both pieces sharing an edge agree.
TPlanePoint CrossLine(const TPlanePoint& p, const TPlanePoint& q, TPlanePoint u, TPlanePoint v) {
  if (v.X < u.X || (v.X == u.X && v.Y < u.Y)) std::swap(u, v);
  const long double sp = Turn(u, v, p), sq = Turn(u, v, q);
  const long double t = sp / (sp - sq);
  return {(q.X - p.X) * t + p.X, (q.Y - p.Y) * t + p.Y};
}

// Whether p lies on the inner side of the piece's edge u -> v (or on it), the
// side taken against the same fixed order of the ends.
bool InsideEdge(const TPlanePoint& p, const TPlanePoint& u, const TPlanePoint& v) {
  const bool swapped = v.X < u.X || (v.X == u.X && v.Y < u.Y);
  const long double turn = swapped ? Turn(v, u, p) : Turn(u, v, p);
  return swapped ? turn <= 0 : turn >= 0;
}

// A point of a ring being clipped, and the ring's own edge the way on from
// it follows (-1: it follows an edge of the piece instead).
struct TClipPoint {
  TPlanePoint point;
  int32_t along;
};

void AddClipPoint(std::vector<TClipPoint>& points, const TClipPoint& p) {
  if (!points.empty() && points.back().point == p.point)
    points.back().along = p.along;  // a repeat: the way on is the new one's
  else
    points.push_back(p);
}

// Crossings are taken against the ring's own edges, never against pieces of
// them cut earlier, so every piece finds the same point whatever its order.
// points: the ring's points to clip, each with its own edge (all of them, or
// runs the clip drops whole given by their ends only).
TRing ClipRing(const TRing& ring, const TRing& piece, std::vector<TClipPoint> points) {
  std::vector<TClipPoint> kept;
  std::vector<char> in;
  for (size_t k = 0; k < piece.size() && !points.empty(); ++k) {
    const TPlanePoint& u = piece[k];
    const TPlanePoint& v = piece[(k + 1) % piece.size()];
    // Each point's side once: it is q for one step and p for the next.
    in.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) in[i] = InsideEdge(points[i].point, u, v);
    kept.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const size_t next = (i + 1) % points.size();
      const TClipPoint& p = points[i];
      const TClipPoint& q = points[next];
      const bool pIn = in[i] != 0, qIn = in[next] != 0;
      if (pIn) AddClipPoint(kept, p);
      if (pIn == qIn) continue;
      const TPlanePoint crossing =
          p.along < 0 ? CrossLine(p.point, q.point, u, v)
                      : CrossLine(ring[p.along], ring[(p.along + 1) % ring.size()], u, v);
      // Coming in, the way on follows p's edge; going out, it follows the piece.
      AddClipPoint(kept, {crossing, qIn ? p.along : -1});
    }
    while (kept.size() > 1 && kept.back().point == kept.front().point) kept.pop_back();
    std::swap(points, kept);
  }
  TRing clipped;
  clipped.reserve(points.size());
  for (const TClipPoint& p : points) clipped.push_back(p.point);
  return clipped;
}

std::vector<TClipPoint> EveryPoint(const TRing& ring) {
  std::vector<TClipPoint> points;
  points.reserve(ring.size());
  for (size_t i = 0; i < ring.size(); ++i) points.push_back({ring[i], static_cast<int32_t>(i)});
  return points;
}

using TBox = TBoundaryClipper::TBox;
using TRingBox = TBoundaryClipper::TRingBox;
using TCoarseBox = TBoundaryClipper::TCoarseBox;

// Runs this short are sorted point by point.
constexpr size_t kLeafRun = 8;

// The boxes of the ring's runs: node covers points lo .. hi - 1.
void FillTree(TRingBox& box, size_t node, size_t lo, size_t hi) {
  if (hi - lo <= kLeafRun) {
    TBox b{box.ring[lo], box.ring[lo]};
    for (size_t i = lo; i < hi; ++i) {
      const TPlanePoint& p = box.ring[i];
      b = {{std::min(b.low.X, p.X), std::min(b.low.Y, p.Y)},
           {std::max(b.high.X, p.X), std::max(b.high.Y, p.Y)}};
    }
    box.tree[node] = b;
    return;
  }
  const size_t middle = lo + (hi - lo) / 2;
  FillTree(box, 2 * node, lo, middle);
  FillTree(box, 2 * node + 1, middle, hi);
  const TBox& a = box.tree[2 * node];
  const TBox& c = box.tree[2 * node + 1];
  box.tree[node] = {{std::min(a.low.X, c.low.X), std::min(a.low.Y, c.low.Y)},
                    {std::max(a.high.X, c.high.X), std::max(a.high.Y, c.high.Y)}};
}

size_t TreeSize(size_t count) {
  size_t size = 1;
  while (size < count) size *= 2;
  return 2 * size;
}

// Coordinates the doubles' sides are asked about: zero, or of a size whose
// products stay far inside the doubles' normal range.
bool InCoarseRange(long double v) {
  const long double size = std::fabs(v);
  return size == 0 || (size >= 0x1p-400L && size <= 0x1p400L);
}

// The double at or below v (at or above, when up).
double RoundedOut(long double v, bool up) {
  const auto d = static_cast<double>(v);
  if (up ? d < v : d > v) return std::nextafter(d, up ? HUGE_VAL : -HUGE_VAL);
  return d;
}

TCoarseBox CoarseOf(const TBox& box) {
  return {RoundedOut(box.low.X, false), RoundedOut(box.low.Y, false), RoundedOut(box.high.X, true),
          RoundedOut(box.high.Y, true)};
}

// One edge of the piece as InsideEdge sees it: p is on its inner side when
// Sign * Turn(From, To, p) >= 0. Also in doubles, when its ends are in range.
struct TClipEdge {
  TPlanePoint From, To;
  long double Sign;
  bool Coarse;
  double FromX, FromY, DX, DY, CoarseSign;
};

TClipEdge ClipEdgeOf(const TPlanePoint& u, const TPlanePoint& v) {
  const bool swapped = v.X < u.X || (v.X == u.X && v.Y < u.Y);
  TClipEdge edge{swapped ? v : u, swapped ? u : v, swapped ? -1.0L : 1.0L, false, 0, 0, 0, 0, 0};
  edge.Coarse =
      InCoarseRange(u.X) && InCoarseRange(u.Y) && InCoarseRange(v.X) && InCoarseRange(v.Y);
  edge.FromX = static_cast<double>(edge.From.X);
  edge.FromY = static_cast<double>(edge.From.Y);
  edge.DX = static_cast<double>(edge.To.X - edge.From.X);
  edge.DY = static_cast<double>(edge.To.Y - edge.From.Y);
  edge.CoarseSign = static_cast<double>(edge.Sign);
  return edge;
}

enum class TBoxSide { In, Out, Both };

// Which side of the edge every point of the box lies on, as InsideEdge finds
// it, when the box is farther from the edge's line than rounding can reach.
TBoxSide SideOf(const TBox& box, const TClipEdge& edge) {
  // The side grows with Y when dx > 0 and with X when dy < 0, so its least
  // and greatest over the box are at two opposite corners.
  const long double dx = edge.To.X - edge.From.X, dy = edge.To.Y - edge.From.Y;
  const bool upY = edge.Sign * dx > 0, upX = edge.Sign * dy < 0;
  const TPlanePoint least{upX ? box.low.X : box.high.X, upY ? box.low.Y : box.high.Y};
  const TPlanePoint most{upX ? box.high.X : box.low.X, upY ? box.high.Y : box.low.Y};
  const long double low = edge.Sign * Turn(edge.From, edge.To, least);
  const long double high = edge.Sign * Turn(edge.From, edge.To, most);
  // Each point's turn is within a few units of the last place of this size.
  constexpr long double kRounding = 1.0L / static_cast<long double>(1ULL << 40);
  const long double size = std::fabs(dx) * std::max(std::fabs(box.low.Y - edge.From.Y),
                                                    std::fabs(box.high.Y - edge.From.Y)) +
                           std::fabs(dy) * std::max(std::fabs(box.low.X - edge.From.X),
                                                    std::fabs(box.high.X - edge.From.X));
  const long double margin = size * kRounding;
  if (low > margin) return TBoxSide::In;
  if (high < -margin) return TBoxSide::Out;
  return TBoxSide::Both;
}

// SideOf in doubles, over the box rounded outwards: the doubles' own rounding
// (well within 2^-50 of the sizes of the coordinates and products) is added
// to a margin twice SideOf's, so that In and Out are as sure; near the line
// it answers Both more often, and the walk then looks closer, to the same end.
TBoxSide CoarseSideOf(const TCoarseBox& box, const TClipEdge& edge) {
  const double dx = edge.DX, dy = edge.DY;
  const bool upY = edge.CoarseSign * dx > 0, upX = edge.CoarseSign * dy < 0;
  const double leastX = upX ? box.lowX : box.highX, leastY = upY ? box.lowY : box.highY;
  const double mostX = upX ? box.highX : box.lowX, mostY = upY ? box.highY : box.lowY;
  const double low = edge.CoarseSign * (dx * (leastY - edge.FromY) - dy * (leastX - edge.FromX));
  const double high = edge.CoarseSign * (dx * (mostY - edge.FromY) - dy * (mostX - edge.FromX));
  const double size =
      std::fabs(dx) *
          std::max(std::fabs(box.lowY - edge.FromY), std::fabs(box.highY - edge.FromY)) +
      std::fabs(dy) * std::max(std::fabs(box.lowX - edge.FromX), std::fabs(box.highX - edge.FromX));
  const double rounding =
      std::fabs(dx) *
          (std::max(std::fabs(box.lowY), std::fabs(box.highY)) + std::fabs(edge.FromY)) +
      std::fabs(dy) * (std::max(std::fabs(box.lowX), std::fabs(box.highX)) + std::fabs(edge.FromX));
  const double margin = size * 0x1p-39 + rounding * 0x1p-50;
  if (low > margin) return TBoxSide::In;
  if (high < -margin) return TBoxSide::Out;
  return TBoxSide::Both;
}

// The first edge of the piece the point lies outside of (edges.size(): none).
size_t DroppedAt(const TPlanePoint& p, const std::vector<TClipEdge>& edges) {
  for (size_t k = 0; k < edges.size(); ++k)
    if (!(edges[k].Sign * Turn(edges[k].From, edges[k].To, p) >= 0)) return k;
  return edges.size();
}

// The same for every point of a ring's tree node, if that is plain; -1 when
// not. In doubles when the ring and the edges have them.
int64_t BoxDroppedAt(const TRingBox& ring, size_t node, const std::vector<TClipEdge>& edges,
                     bool coarse) {
  for (size_t k = 0; k < edges.size(); ++k) {
    const TBoxSide side =
        coarse ? CoarseSideOf(ring.coarse[node], edges[k]) : SideOf(ring.tree[node], edges[k]);
    switch (side) {
      case TBoxSide::In: continue;
      case TBoxSide::Out: return static_cast<int64_t>(k);
      case TBoxSide::Both: return -1;
    }
  }
  return static_cast<int64_t>(edges.size());
}

// The ring's points for ClipRing, runs dropped at one edge given by their ends.
class TRunGatherer {
 public:
  TRunGatherer(const TRingBox& box, const std::vector<TClipEdge>& edges)
      : box_(box),
        edges_(edges),
        coarse_(!box.coarse.empty() && std::all_of(edges.begin(), edges.end(),
                                                   [](const TClipEdge& e) { return e.Coarse; })) {
    Walk(1, 0, box.ring.size());
    Flush();
  }
  std::vector<TClipPoint> Points() { return std::move(points_); }

 private:
  void Walk(size_t node, size_t lo, size_t hi) {
    const int64_t at = BoxDroppedAt(box_, node, edges_, coarse_);
    if (at >= 0 && static_cast<size_t>(at) < edges_.size()) return Add(lo, hi, at);
    if (at < 0 && hi - lo > kLeafRun) {
      const size_t middle = lo + (hi - lo) / 2;
      Walk(2 * node, lo, middle);
      Walk(2 * node + 1, middle, hi);
      return;
    }
    for (size_t i = lo; i < hi; ++i)
      Add(i, i + 1, static_cast<int64_t>(DroppedAt(box_.ring[i], edges_)));
  }

  // Points lo .. hi - 1, all dropped at edge `at` (edges.size(): kept).
  void Add(size_t lo, size_t hi, int64_t at) {
    if (at == static_cast<int64_t>(edges_.size())) {
      Flush();
      for (size_t i = lo; i < hi; ++i) Push(i);
      return;
    }
    if (at == runAt_) {
      last_ = static_cast<int64_t>(hi - 1);
      return;
    }
    Flush();
    Push(lo);
    runAt_ = at;
    if (hi - 1 > lo) last_ = static_cast<int64_t>(hi - 1);
  }

  // Ends the run going on, with its last point.
  void Flush() {
    if (last_ >= 0) Push(static_cast<size_t>(last_));
    last_ = -1;
    runAt_ = -1;
  }

  void Push(size_t i) { points_.push_back({box_.ring[i], static_cast<int32_t>(i)}); }

  const TRingBox& box_;
  const std::vector<TClipEdge>& edges_;
  const bool coarse_;
  std::vector<TClipPoint> points_;
  int64_t runAt_ = -1, last_ = -1;
};

long double DoubleArea(const TRing& ring) {
  long double area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const TPlanePoint& p = ring[i];
    const TPlanePoint& q = ring[(i + 1) % ring.size()];
    area += p.X * q.Y - q.X * p.Y;
  }
  return area;
}

}  // namespace

std::string BoundaryProblem(const TBoundary& boundary) {
  if (boundary.empty()) return "The boundary has no polygon";
  std::vector<TRingEdge> edges;
  for (size_t p = 0; p < boundary.size(); ++p) {
    std::vector<TRing> rings = {boundary[p].Outer};
    rings.insert(rings.end(), boundary[p].Holes.begin(), boundary[p].Holes.end());
    for (size_t r = 0; r < rings.size(); ++r) {
      const TRing run = DistinctRun(rings[r]);
      const auto polygon = static_cast<int32_t>(p), ring = static_cast<int32_t>(r);
      for (const TPlanePoint& point : run)
        if (!std::isfinite(point.X) || !std::isfinite(point.Y))
          return "The boundary's " + RingName(polygon, ring) + " has a point that is not a number";
      bool spread = false;  // not all on one line
      for (size_t i = 2; i < run.size() && !spread; ++i) spread = Turn(run[0], run[1], run[i]) != 0;
      if (run.size() < 3 || !spread)
        return "The boundary's " + RingName(polygon, ring) +
               " has fewer than 3 points that are not on one line";
      const auto count = static_cast<int32_t>(run.size());
      for (int32_t i = 0; i < count; ++i)
        edges.push_back({run[i], run[(i + 1) % count], polygon, ring, i, count});
    }
  }
  // Every pair of edges whose X ranges overlap, by the left end of each.
  std::sort(edges.begin(), edges.end(), [](const TRingEdge& e, const TRingEdge& f) {
    return std::min(e.a.X, e.b.X) < std::min(f.a.X, f.b.X);
  });
  for (size_t i = 0; i < edges.size(); ++i) {
    const TRingEdge& e = edges[i];
    const long double right = std::max(e.a.X, e.b.X);
    for (size_t j = i + 1; j < edges.size() && std::min(edges[j].a.X, edges[j].b.X) <= right; ++j) {
      const TRingEdge& f = edges[j];
      if (!SegmentsMeet(e.a, e.b, f.a, f.b)) continue;
      const TPlanePoint* shared = nullptr;
      if (Neighbours(e, f)) {
        // Neighbours meet at their shared end; more is a fold back along itself.
        shared = (e.a == f.a || e.a == f.b) ? &e.a : &e.b;
        const TPlanePoint& eFar = e.a == *shared ? e.b : e.a;
        const TPlanePoint& fFar = f.a == *shared ? f.b : f.a;
        const bool folds =
            Turn(*shared, eFar, fFar) == 0 && (eFar.X - shared->X) * (fFar.X - shared->X) +
                                                      (eFar.Y - shared->Y) * (fFar.Y - shared->Y) >
                                                  0;
        if (!folds) continue;
      }
      const TPlanePoint meet = MeetingPoint(e.a, e.b, f.a, f.b, shared);
      std::ostringstream where;
      where << static_cast<double>(meet.X) << ", " << static_cast<double>(meet.Y);
      const bool eFirst = std::tie(e.polygon, e.ring) < std::tie(f.polygon, f.ring);
      const TRingEdge& first = eFirst ? e : f;
      const TRingEdge& second = eFirst ? f : e;
      if (e.polygon == f.polygon && e.ring == f.ring)
        return "The boundary's " + RingName(e.polygon, e.ring) + " crosses itself near (" +
               where.str() + ")";
      return "The boundary's " + RingName(first.polygon, first.ring) + " and " +
             RingName(second.polygon, second.ring) + " cross near (" + where.str() + ")";
    }
  }
  for (size_t p = 0; p < boundary.size(); ++p)
    for (size_t h = 0; h < boundary[p].Holes.size(); ++h) {
      const TRing hole = DistinctRun(boundary[p].Holes[h]);
      if (!InsideBoundary({{boundary[p].Outer, {}}}, hole[0].X, hole[0].Y))
        return "The boundary's " + RingName(static_cast<int32_t>(p), static_cast<int32_t>(h + 1)) +
               " is a hole outside its outer ring";
    }
  return "";
}

bool InsideBoundary(const TBoundary& boundary, long double x, long double y) {
  bool inside = false;
  for (const TRing& ring : Rings(boundary))
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const TPlanePoint& a = ring[i];
      const TPlanePoint& b = ring[j];
      // Half-open in Y, so a vertex on the ray's height counts once.
      if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
        inside = !inside;
    }
  return inside;
}

TBoundaryClipper::TBoundaryClipper(const TBoundary& boundary) {
  for (TRing& ring : Rings(boundary)) {
    if (ring.size() < 3) continue;  // bounds nothing
    TRingBox box{std::move(ring), {0, 0}, {0, 0}, {}, {}};
    box.tree.resize(TreeSize(box.ring.size()));
    FillTree(box, 1, 0, box.ring.size());
    box.low = box.tree[1].low;
    box.high = box.tree[1].high;
    if (std::all_of(box.ring.begin(), box.ring.end(), [](const TPlanePoint& p) {
          return InCoarseRange(p.X) && InCoarseRange(p.Y);
        })) {
      box.coarse.reserve(box.tree.size());
      for (const TBox& b : box.tree) box.coarse.push_back(CoarseOf(b));
    }
    rings_.push_back(std::move(box));
  }
}

std::vector<TRing> TBoundaryClipper::Clip(const TRing& piece) const {
  TPlanePoint low = piece[0], high = piece[0];
  for (const TPlanePoint& p : piece) {
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
  }
  std::vector<TClipEdge> edges;
  edges.reserve(piece.size());
  for (size_t k = 0; k < piece.size(); ++k)
    edges.push_back(ClipEdgeOf(piece[k], piece[(k + 1) % piece.size()]));
  std::vector<TRing> clipped;
  for (const TRingBox& box : rings_) {
    // A ring wholly to one side of the piece covers none of it.
    if (box.high.X < low.X || box.low.X > high.X || box.high.Y < low.Y || box.low.Y > high.Y)
      continue;
    TRing part = ClipRing(box.ring, piece, TRunGatherer(box, edges).Points());
    if (part.size() >= 3 && DoubleArea(part) != 0) clipped.push_back(std::move(part));
  }
  return clipped;
}

std::vector<TRing> ClipToBoundary(const TBoundary& boundary, const TRing& piece) {
  // Every ring point by point: the plain clip TBoundaryClipper matches.
  TPlanePoint low = piece[0], high = piece[0];
  for (const TPlanePoint& p : piece) {
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
  }
  std::vector<TRing> clipped;
  for (const TRing& ring : Rings(boundary)) {
    if (ring.size() < 3) continue;
    TPlanePoint ringLow = ring[0], ringHigh = ring[0];
    for (const TPlanePoint& p : ring) {
      ringLow = {std::min(ringLow.X, p.X), std::min(ringLow.Y, p.Y)};
      ringHigh = {std::max(ringHigh.X, p.X), std::max(ringHigh.Y, p.Y)};
    }
    if (ringHigh.X < low.X || ringLow.X > high.X || ringHigh.Y < low.Y || ringLow.Y > high.Y)
      continue;
    TRing part = ClipRing(ring, piece, EveryPoint(ring));
    if (part.size() >= 3 && DoubleArea(part) != 0) clipped.push_back(std::move(part));
  }
  return clipped;
}
