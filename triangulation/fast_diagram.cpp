#include "triangulation/fast_diagram.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

#include "platform/message_pump.h"
#include "platform/run_jobs.h"
#include "platform/run_progress.h"
#include "platform/served_arrays.h"
#include "triangulation/circumcircle.h"
#include "triangulation/exact_predicates.h"
#include "triangulation/insertion_errors.h"
#include "triangulation/wide_predicates.h"

namespace {

constexpr int32_t kCornerCount = 4;
// How many insertions ahead the memory around a point starts loading: about
// one memory latency's worth of insertions.
constexpr int32_t kPrefetchDistance = 3;
// Scanning work between two calls of the message pump.
constexpr int64_t kPaceMask = 4095;
// Insertions between two calls of the message pump, with progress.
constexpr int32_t kPumpInterval = 1024;

int32_t Next(int k) { return k == 2 ? 0 : k + 1; }

TShadowPoint Shadow(const TFloatPoint& p) {
  return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

}  // namespace

TFastDiagram::TFastDiagram(const std::vector<TFloatPoint>& points,
                           const TEnclosingRectangle& rectangle,
                           std::unique_ptr<TFastPointGuide> guide, bool quietCentres,
                           bool widePredicates, bool doubleFilters, int32_t threads)
    : guide_(std::move(guide)),
      quietCentres_(quietCentres),
      widePredicates_(widePredicates),
      inCircle_(doubleFilters) {
  assert(!(widePredicates && guide_));
  assert(!(widePredicates && doubleFilters));
  const size_t pointCount = points.size() + kCornerCount;
  platform::ResizeServed(points_, pointCount);
  points_[0] = {rectangle.X1, rectangle.Y1};
  points_[1] = {rectangle.X2, rectangle.Y1};
  points_[2] = {rectangle.X2, rectangle.Y2};
  points_[3] = {rectangle.X1, rectangle.Y2};
  if (doubleFilters) {
    // Every point lies within the rectangle: its corners bound the magnitudes.
    platform::ResizeServed(shadows_, pointCount);
    long double largest = 0.0L;
    for (int32_t corner = 0; corner < kCornerCount; ++corner) {
      shadows_[corner] = Shadow(points_[corner]);
      largest = std::max({largest, std::fabs(points_[corner].X), std::fabs(points_[corner].Y)});
    }
    shadowSlack_ = shadow::DifferenceSlack(largest);
  }
  // In rank order: the writes go straight on, the reads are independent.
  if (guide_) {
    original_ = guide_->TakeOrder();
  } else {
    original_.resize(points.size());
    std::iota(original_.begin(), original_.end(), 0);
  }
  platform::RunPieces(points.size(), threads, [&](size_t, size_t first, size_t end) {
    for (size_t rank = first; rank < end; ++rank)
      points_[kCornerCount + rank] = points[original_[rank]];
    if (!shadows_.empty())
      for (size_t rank = first; rank < end; ++rank)
        shadows_[kCornerCount + rank] = Shadow(points_[kCornerCount + rank]);
  });
  // The rectangle's two triangles, then two places per point, each written
  // when its triangle is made (nothing reads a place before), so left as
  // the memory comes. A point's places lie by its rank, so the first
  // insertions write all over the array: its pages are touched here first,
  // in pieces, and not one by one at random in the first insertions.
  triangles_.resize(2 + 2 * points.size());
  static_assert(sizeof(Triangle) <= 4096);
  constexpr size_t kPerPage = 4096 / sizeof(Triangle);
  platform::RunPieces(triangles_.size(), threads, [this](size_t, size_t first, size_t end) {
    for (size_t place = first; place < end; place += kPerPage) triangles_[place].Mark = 0;
  });
  triangles_[0] = {{0, 1, 2}, {-1, -1, 1}, 0, 0};
  triangles_[1] = {{0, 2, 3}, {0, -1, -1}, 0, 1};
  const auto fill = [threads](auto& table, size_t size) {
    table.resize(size);
    platform::RunPieces(size, threads, [&table](size_t, size_t first, size_t end) {
      std::fill(table.begin() + static_cast<ptrdiff_t>(first),
                table.begin() + static_cast<ptrdiff_t>(end), -1);
    });
  };
  fill(slotPlace_, triangles_.size());
  slotPlace_[0] = 0;
  slotPlace_[1] = 1;
  fill(edgeFrom_, pointCount);
  NextEpoch();
}

int32_t TFastDiagram::RankOf(int32_t i) const { return guide_ ? guide_->Rank(i) : i; }

// Point i's own records and those of the points next to it in rank, which
// hold most of the triangles around it: where its insertion will read.
void TFastDiagram::PrefetchNeighbourhood(int32_t i) const {
  if (!guide_ || i >= static_cast<int32_t>(original_.size())) return;
  const int32_t rank = guide_->Rank(i);
  guide_->Prefetch(rank);
  const int32_t lastPoint = static_cast<int32_t>(points_.size()) - 1;
  for (int32_t p = kCornerCount + rank - 2; p <= kCornerCount + rank + 2; p += 2)
    PrefetchPoint(std::min(p, lastPoint));
  __builtin_prefetch(&edgeFrom_[kCornerCount + rank]);
  // Two triangles a cache line: the lines of the ranks rank - 1 .. rank + 1
  // (more lines only keep the memory system busier).
  const int64_t last = static_cast<int64_t>(triangles_.size()) - 1;
  for (int64_t place = 2 * int64_t{rank} - 2; place <= 2 * int64_t{rank} + 2; place += 2)
    __builtin_prefetch(&triangles_[std::clamp<int64_t>(place, 0, last)]);
}

bool TFastDiagram::HoldsInCircle(int32_t t, int32_t n) { return HoldsInCircle(t, n, inCircle_); }

bool TFastDiagram::HoldsInCircle(int32_t t, int32_t n, TFastInCircle& inCircle) const {
  const Triangle& T = triangles_[t];
  if (!shadows_.empty()) {
    const int sign = shadow::InCircle(shadows_[T.Points[0]], shadows_[T.Points[1]],
                                      shadows_[T.Points[2]], shadows_[n], shadowSlack_);
    if (sign != 0) return sign > 0;
  }
  const TFloatPoint &a = Point(T.Points[0]), &b = Point(T.Points[1]), &c = Point(T.Points[2]);
  const TFloatPoint& P = Point(n);
  return (widePredicates_ ? exact::wide::InCircle(a, b, c, P) : inCircle.Sign(a, b, c, P)) >= 0;
}

int TFastDiagram::Turn(int32_t a, int32_t b, int32_t n) const {
  if (!shadows_.empty()) {
    const int sign = shadow::Orient(shadows_[a], shadows_[b], shadows_[n], shadowSlack_);
    if (sign != 0) return sign;
  }
  return widePredicates_ ? exact::wide::Orient2D(Point(a), Point(b), Point(n))
                         : inCircle_.Orient(Point(a), Point(b), Point(n));
}

// Marks below kOutside are from earlier insertions: unseen. They stay below
// 2^31, under every claim of the rounds.
void TFastDiagram::NextEpoch() {
  if (epoch_ >= (INT32_MAX - 2) / 3) {
    for (Triangle& T : triangles_) T.Mark = 0;
    epoch_ = 0;
  }
  ++epoch_;
  kOutside = 3 * epoch_;
  kInside = kOutside + 1;
  kDeleted = kOutside + 2;
}

void TFastDiagram::Pace() {
  if ((++work_ & kPaceMask) == 0) platform::ProcessMessages();
}

void TFastDiagram::Insert(int32_t i, const platform::FloatErrorScope& floatErrors) {
  const int32_t n = RankOf(i) + kCornerCount;
  const TFloatPoint& P = Point(n);
  NextEpoch();
  PrefetchNeighbourhood(i + kPrefetchDistance);

  bool located = false;
  if (guide_) {
    const int32_t t0 = Locate(i, n);
    if (t0 >= 0 && HoldsInCircle(t0, n)) {
      triangles_[t0].Mark = kInside;
      CollectMarked(FloodFill(t0, n));
      located = true;
    } else {
      ++fallbacks_;
      NextEpoch();
    }
  }
  if (!located) CollectByTests(ScanForStart(i, n), n);

  MakeOutline(n);
  // The centres raise what the reference's raise; then its checks follow.
  const bool flat = std::any_of(outline_.begin(), outline_.end(),
                                [](const OutlineEdge& e) { return e.Turn == 0; });
  if (!quietCentres_ || flat) ComputeCentres(P);
  floatErrors.Check();
  CheckHole(P);
  Replace(i, n);
  // The last new triangle: one of the point's own places when it appended
  // any, and so among what the next insertions nearby load ahead.
  if (guide_) guide_->Insert(i, outline_.back().Place);
}

void TFastDiagram::InsertOneByOne(int32_t first, int32_t end, int32_t total,
                                  const platform::FloatErrorScope& floatErrors) {
  for (int32_t i = first; i < end; ++i) {
    if (i % kPumpInterval == 0) {
      platform::ReportProgress(platform::RunStage::Triangulating, i, total);
      platform::ProcessMessages();
    }
    Insert(i, floatErrors);
  }
}

// --- Locating mode ---------------------------------------------------------

// Of the guide's hints, the triangle whose newest corner (the point that
// made it) lies nearest to P; the first slot before any point is in.
int32_t TFastDiagram::StartTriangle(int32_t i, int32_t n) const {
  int32_t hints[3];
  guide_->Hints(i, hints);
  int32_t best = 0;
  long double bestDistance = -1.0L;
  // Only a guess where to start: any start finds the same hole.
  const auto distance = [this, n](int32_t corner) -> long double {
    if (!shadows_.empty()) {
      const double dx = shadows_[corner].X - shadows_[n].X, dy = shadows_[corner].Y - shadows_[n].Y;
      return dx * dx + dy * dy;
    }
    const long double dx = Point(corner).X - Point(n).X, dy = Point(corner).Y - Point(n).Y;
    return dx * dx + dy * dy;
  };
  for (int32_t slot : hints) {
    if (slot < 0) continue;
    const long double d = distance(triangles_[slot].Points[2]);
    if (bestDistance < 0.0L || d < bestDistance) {
      best = slot;
      bestDistance = d;
    }
  }
  return best;
}

// Visibility walk: cross any edge that has P strictly on its far side, until
// none has. -1 when the walk leaves the rectangle or runs longer than any
// walk in a Delaunay triangulation can.
int32_t TFastDiagram::Locate(int32_t i, int32_t n) const {
  int32_t t = StartTriangle(i, n);
  int32_t from = -1;
  for (size_t step = 0; step <= triangles_.size(); ++step) {
    const Triangle& T = triangles_[t];
    // The next triangle is one of these: start loading them now.
    for (int32_t c : T.Neighbours)
      if (c >= 0) __builtin_prefetch(&triangles_[c]);
    int32_t across = -2;
    for (int k = 0; k < 3; ++k) {
      const int32_t c = T.Neighbours[k];
      if (c == from && c >= 0) continue;  // P lies on this side of the edge just crossed
      if (Turn(T.Points[k], T.Points[Next(k)], n) < 0) {
        across = c;
        break;
      }
    }
    if (across == -2) return t;
    if (across == -1) return -1;
    from = t;
    t = across;
  }
  return -1;
}

// Marks every triangle edge-connected to t0 whose circle holds P (t0 marked
// already); returns the place of the highest slot among them.
int32_t TFastDiagram::FloodFill(int32_t t0, int32_t n) {
  int32_t highest = t0;
  stack_.clear();
  stack_.push_back(t0);
  while (!stack_.empty()) {
    const int32_t t = stack_.back();
    stack_.pop_back();
    // Memory first: the neighbours, then their corners, then the tests.
    const int32_t* neighbours = triangles_[t].Neighbours;
    for (int k = 0; k < 3; ++k)
      if (neighbours[k] >= 0) __builtin_prefetch(&triangles_[neighbours[k]]);
    for (int k = 0; k < 3; ++k)
      if (neighbours[k] >= 0 && triangles_[neighbours[k]].Mark < kOutside)
        for (int32_t corner : triangles_[neighbours[k]].Points) PrefetchPoint(corner);
    for (int k = 0; k < 3; ++k) {
      const int32_t c = neighbours[k];
      if (c < 0 || triangles_[c].Mark >= kOutside) continue;
      if (HoldsInCircle(c, n)) {
        triangles_[c].Mark = kInside;
        stack_.push_back(c);
        if (triangles_[c].Slot > triangles_[highest].Slot) highest = c;
      } else {
        triangles_[c].Mark = kOutside;
      }
    }
  }
  return highest;
}

// The reference's breadth-first order from start, over the marked triangles.
void TFastDiagram::CollectMarked(int32_t start) {
  deleted_.clear();
  triangles_[start].Mark = kDeleted;
  deleted_.push_back(start);
  for (size_t position = 0; position < deleted_.size(); ++position)
    for (int k = 0; k < 3; ++k) {
      const int32_t c = triangles_[deleted_[position]].Neighbours[k];
      if (c < 0 || triangles_[c].Mark != kInside) continue;
      triangles_[c].Mark = kDeleted;
      deleted_.push_back(c);
    }
}

// --- Scanning mode: the reference's search, test for test -------------------

// The keys of insertion i's predecessors are at most 2i + 1.
int32_t TFastDiagram::ScanForStart(int32_t i, int32_t n) {
  for (int32_t slot = 2 * i + 1; slot >= 0; --slot) {
    if (slotPlace_[slot] < 0) continue;
    Pace();
    if (HoldsInCircle(slotPlace_[slot], n)) return slotPlace_[slot];
  }
  FailNoCircleHolds(Point(n));
}

void TFastDiagram::CollectByTests(int32_t start, int32_t n) {
  deleted_.clear();
  triangles_[start].Mark = kDeleted;
  deleted_.push_back(start);
  for (size_t position = 0; position < deleted_.size(); ++position) {
    for (int k = 0; k < 3; ++k) {
      const int32_t c = triangles_[deleted_[position]].Neighbours[k];
      if (c < 0 || triangles_[c].Mark >= kOutside) continue;  // visited
      if (HoldsInCircle(c, n)) {
        triangles_[c].Mark = kDeleted;
        deleted_.push_back(c);
      } else {
        triangles_[c].Mark = kOutside;
      }
    }
    Pace();
  }
}

// --- The new triangles -------------------------------------------------------

// One edge per side of a deleted triangle whose neighbour stays, in the
// reference's order; each keeps its direction, so P should lie to its left.
void TFastDiagram::MakeOutline(int32_t n) {
  outline_.clear();
  for (int32_t t : deleted_) {
    const Triangle& V = triangles_[t];
    for (int k = 0; k < 3; ++k) {
      const int32_t c = V.Neighbours[k];
      if (c >= 0 && triangles_[c].Mark == kDeleted) continue;
      const int32_t a = V.Points[k], b = V.Points[Next(k)];
      outline_.push_back({a, b, c, Turn(a, b, n), -1, -1});
    }
  }
}

void TFastDiagram::ComputeCentres(const TFloatPoint& P) {
  for (const OutlineEdge& e : outline_)
    centreSink_ = Circumcircle(Point(e.A), Point(e.B), P).RadiusSq;
}

// The reference's checks of the outline, in its order and with its
// messages; edgeFrom_ stays set for Replace.
void TFastDiagram::CheckHole(const TFloatPoint& P) {
  const auto edges = static_cast<int32_t>(outline_.size());
  const auto deleted = static_cast<int32_t>(deleted_.size());
  if (edges < deleted) FailTooFewOutlineEdges(P, deleted, edges);

  // One closed loop: every edge starts at its own point, and following the
  // ends from the first edge passes every edge once before closing.
  for (int32_t e = 0; e < edges; ++e) {
    if (edgeFrom_[outline_[e].A] >= 0) FailOpenOutline(P);
    edgeFrom_[outline_[e].A] = e;
  }
  int32_t at = 0;
  for (int32_t step = 1; step <= edges; ++step) {
    const int32_t next = edgeFrom_[outline_[at].B];
    if (next < 0 || (next == 0) != (step == edges)) FailOpenOutline(P);
    at = next;
  }

  for (const OutlineEdge& e : outline_)
    if (e.Turn <= 0) FailOutlineNotSeen(P);

  for (int32_t t : deleted_)
    for (int32_t corner : triangles_[t].Points) {
      const TFloatPoint& p = Point(corner);
      if (edgeFrom_[corner] < 0 && (p.X != P.X || p.Y != P.Y)) FailSwallowedPoint(P, p);
    }
}

void TFastDiagram::Replace(int32_t i, int32_t n) {
  // New triangles fill the deleted slots (and places) first; the slots of
  // the rest go to the end, their places are the two of point n.
  assert(outline_.size() <= deleted_.size() + 2);
  for (size_t e = 0; e < outline_.size(); ++e) {
    OutlineEdge& edge = outline_[e];
    int32_t slot;
    if (e < deleted_.size()) {
      edge.Place = deleted_[e];
      slot = triangles_[edge.Place].Slot;
    } else {
      edge.Place = 2 * (n - kCornerCount) + 2 + static_cast<int32_t>(e - deleted_.size());
      slot = NewSlot(i, e - deleted_.size());
      slotPlace_[slot] = edge.Place;
    }
    triangles_[edge.Place] = {{edge.A, edge.B, n}, {edge.Outer, -1, -1}, 0, slot};
  }

  // Outer links: in the triangle across, the shared edge runs from B to A.
  for (const OutlineEdge& edge : outline_) {
    if (edge.Outer < 0) continue;
    Triangle& outer = triangles_[edge.Outer];
    const int k = outer.Points[0] == edge.A ? 2 : (outer.Points[1] == edge.A ? 0 : 1);
    outer.Neighbours[k] = edge.Place;
  }

  // Links around the new point: the edge that starts where this one ends.
  for (const OutlineEdge& edge : outline_) {
    const OutlineEdge& following = outline_[edgeFrom_[edge.B]];
    triangles_[edge.Place].Neighbours[1] = following.Place;
    triangles_[following.Place].Neighbours[2] = edge.Place;
  }

  for (const OutlineEdge& edge : outline_) edgeFrom_[edge.A] = -1;
}

std::vector<std::array<int32_t, 3>> TFastDiagram::Rows(int32_t threads) const {
  // The triangles lie at random in memory in slot order: each piece loads
  // those a few slots ahead while it reads one. A first pass counts each
  // piece's rows, the second writes them in place.
  constexpr size_t kAhead = 16;
  const auto visit = [this](size_t first, size_t end, const auto& row) {
    for (size_t slot = first; slot < end; ++slot) {
      if (slot + kAhead < end && slotPlace_[slot + kAhead] >= 0)
        __builtin_prefetch(&triangles_[slotPlace_[slot + kAhead]]);
      if (slotPlace_[slot] < 0) continue;
      const Triangle& T = triangles_[slotPlace_[slot]];
      if (T.Points[0] >= kCornerCount && T.Points[1] >= kCornerCount && T.Points[2] >= kCornerCount)
        row(T);
    }
  };
  const size_t slots = slotPlace_.size();
  std::vector<size_t> starts(platform::PieceCount(slots, threads) + 1, 0);
  platform::RunPieces(slots, threads, [&](size_t piece, size_t first, size_t end) {
    size_t count = 0;  // counted apart: the pieces' entries share cache lines
    visit(first, end, [&](const Triangle&) { ++count; });
    starts[piece + 1] = count;
  });
  for (size_t piece = 1; piece < starts.size(); ++piece) starts[piece] += starts[piece - 1];
  std::vector<std::array<int32_t, 3>> rows;
  platform::ResizeServed(rows, starts.back());
  platform::RunPieces(slots, threads, [&](size_t piece, size_t first, size_t end) {
    size_t at = starts[piece];
    visit(first, end, [&](const Triangle& T) {
      rows[at++] = {original_[T.Points[0] - kCornerCount], original_[T.Points[1] - kCornerCount],
                    original_[T.Points[2] - kCornerCount]};
    });
  });
  return rows;
}
