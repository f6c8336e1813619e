// TFastDiagram's insertion in rounds (see fast_diagram.h): each thread works
// out holes in a workspace of its own while the diagram stands still, then
// inserts those that won every triangle they claimed.
#include <algorithm>
#include <atomic>
#include <climits>

#include "platform/message_pump.h"
#include "platform/run_progress.h"
#include "triangulation/fast_diagram.h"

namespace {

constexpr int32_t kCornerCount = 4;
constexpr size_t kPrefetchDistance = 3;
// Window positions a member takes at a time.
constexpr size_t kRun = 32;
// A larger hole (cocircular points make them) would block most of the
// window behind it: it goes in on its own, as an irregular one does.
constexpr int32_t kLargestHole = 64;
// Outlines up to this many edges are searched edge by edge.
constexpr int32_t kShortOutline = 16;
// A round's window: a share of the points in, so that few holes meet (at
// most about one point in 50 loses to an earlier one), and at most so many
// that the triangles a member read while claiming are still in its cache
// when it inserts (larger windows measured slower).
constexpr int32_t kWindowShare = 128;
constexpr int32_t kLeastWindow = 8;
constexpr int32_t kMostWindow = 1024;
// Where holes meet all the same (points in sorted order, along a survey
// line or a scan, make chains of holes), the window halves while more than
// a quarter of it loses, and grows back while few lose. Where even the
// smallest window loses, the next points go in one by one, twice as many
// each time up to a limit, before rounds are tried again.
constexpr int32_t kLossShare = 4;
constexpr int32_t kGrowShare = 16;
constexpr int32_t kFirstRunAlone = 1024;
constexpr int32_t kLongestRunAlone = 65536;

int32_t Next(int k) { return k == 2 ? 0 : k + 1; }

}  // namespace

// A small open-addressed table of the triangles one hole search has seen,
// by place: the rounds' stand-in for the marks, which several threads
// cannot share. Cleared in O(1) by a new stamp.
class TFastDiagram::TPlaceStates {
 public:
  enum : uint8_t { kUnseen, kOutside, kInside, kDeleted };

  TPlaceStates() : table_(size_t{1} << bits_) {}

  void Clear() {
    if (++stamp_ == 0) {
      for (Entry& e : table_) e.Stamp = 0;
      stamp_ = 1;
    }
    used_ = 0;
  }

  uint8_t Get(int32_t place) const {
    for (size_t k = Home(place);; k = (k + 1) & Mask()) {
      const Entry& e = table_[k];
      if (e.Stamp != stamp_) return kUnseen;
      if (e.Place == place) return e.State;
    }
  }

  void Set(int32_t place, uint8_t state) {
    if (2 * (used_ + 1) > table_.size()) Grow();
    Put(place, state);
  }

 private:
  struct Entry {
    int32_t Place;
    uint32_t Stamp;
    uint8_t State;
  };

  size_t Mask() const { return table_.size() - 1; }
  size_t Home(int32_t place) const {
    return (static_cast<uint32_t>(place) * 0x9E3779B1u) >> (32 - bits_);
  }

  void Put(int32_t place, uint8_t state) {
    for (size_t k = Home(place);; k = (k + 1) & Mask()) {
      Entry& e = table_[k];
      if (e.Stamp != stamp_) {
        e = {place, stamp_, state};
        ++used_;
        return;
      }
      if (e.Place == place) {
        e.State = state;
        return;
      }
    }
  }

  void Grow() {
    std::vector<Entry> old;
    old.swap(table_);
    ++bits_;
    table_.assign(size_t{1} << bits_, Entry{0, 0, kUnseen});
    const uint32_t stamp = stamp_;
    stamp_ = 1;
    used_ = 0;
    for (const Entry& e : old)
      if (e.Stamp == stamp) Put(e.Place, e.State);
  }

  int bits_ = 6;
  std::vector<Entry> table_;
  uint32_t stamp_ = 1;
  size_t used_ = 0;
};

// What one thread works with in a round.
struct TFastDiagram::TWorkspace {
  explicit TWorkspace(const TFastInCircle& inCircle) : InCircle(inCircle) {}

  void Clear() {
    Holes.clear();
    Deleted.clear();
    Edges.clear();
    FirstIrregular = INT32_MAX;
  }

  TFastInCircle InCircle;
  TPlaceStates States;
  std::vector<int32_t> Stack;
  std::vector<std::pair<int32_t, int32_t>> Starts;  // (A, edge) of one outline, by A
  std::vector<THole> Holes;                         // in window order
  std::vector<int32_t> Deleted;
  std::vector<OutlineEdge> Edges;
  int32_t FirstIrregular = INT32_MAX;  // the lowest point whose hole is not plain
};

// --- Claims ------------------------------------------------------------------

// Above every mark of the one-point insertions (below 2^31); the lower point
// has the higher claim.
uint32_t TFastDiagram::ClaimOf(int32_t i) { return UINT32_MAX - static_cast<uint32_t>(i); }

void TFastDiagram::Claim(int32_t place, uint32_t claim) {
  std::atomic_ref<uint32_t> mark(triangles_[place].Mark);
  uint32_t seen = mark.load(std::memory_order_relaxed);
  while (seen < claim && !mark.compare_exchange_weak(seen, claim, std::memory_order_relaxed)) {
  }
}

bool TFastDiagram::Holds(int32_t place, uint32_t claim) const {
  // atomic_ref needs a mutable object; the claim is only read here.
  auto& mark = const_cast<uint32_t&>(triangles_[place].Mark);
  return std::atomic_ref<uint32_t>(mark).load(std::memory_order_relaxed) == claim;
}

void TFastDiagram::Release(int32_t place, uint32_t claim) {
  std::atomic_ref<uint32_t> mark(triangles_[place].Mark);
  if (mark.load(std::memory_order_relaxed) == claim) mark.store(0, std::memory_order_relaxed);
}

// --- One point's hole, from the diagram as it stands -------------------------

// The flood fill of Insert's locating path, on the workspace's states:
// marks the triangles whose circles hold P, edge-connected to t0 (which
// does), and returns the place of the highest slot among them; -1 as soon as
// there are more than kLargestHole.
int32_t TFastDiagram::FloodHole(int32_t t0, int32_t n, TWorkspace& work) const {
  TPlaceStates& states = work.States;
  states.Clear();
  states.Set(t0, TPlaceStates::kInside);
  int32_t highest = t0, inside = 1;
  work.Stack.assign(1, t0);
  while (!work.Stack.empty()) {
    const int32_t t = work.Stack.back();
    work.Stack.pop_back();
    const int32_t* neighbours = triangles_[t].Neighbours;
    for (int k = 0; k < 3; ++k)
      if (neighbours[k] >= 0) __builtin_prefetch(&triangles_[neighbours[k]]);
    for (int k = 0; k < 3; ++k) {
      const int32_t c = neighbours[k];
      if (c < 0 || states.Get(c) != TPlaceStates::kUnseen) continue;
      if (!HoldsInCircle(c, n, work.InCircle)) {
        states.Set(c, TPlaceStates::kOutside);
        continue;
      }
      if (++inside > kLargestHole) return -1;
      states.Set(c, TPlaceStates::kInside);
      work.Stack.push_back(c);
      if (triangles_[c].Slot > triangles_[highest].Slot) highest = c;
    }
  }
  return highest;
}

// As Insert's locating path: walk, flood-fill the triangles whose circles
// hold the point, take them in the reference's order and list the outline.
// A hole that is not plain is left empty.
void TFastDiagram::FindHole(int32_t i, TWorkspace& work) const {
  const int32_t n = RankOf(i) + kCornerCount;
  const TFloatPoint& P = Point(n);
  const auto deletedFrom = static_cast<int32_t>(work.Deleted.size());
  const auto edgesFrom = static_cast<int32_t>(work.Edges.size());
  THole hole{i, -1, false, deletedFrom, deletedFrom, edgesFrom, edgesFrom};
  const int32_t t0 = Locate(i, n);
  const int32_t start =
      t0 >= 0 && HoldsInCircle(t0, n, work.InCircle) ? FloodHole(t0, n, work) : -1;
  if (start >= 0) {
    // The reference's breadth-first order from the start.
    TPlaceStates& states = work.States;
    states.Set(start, TPlaceStates::kDeleted);
    work.Deleted.push_back(start);
    for (size_t position = deletedFrom; position < work.Deleted.size(); ++position)
      for (int k = 0; k < 3; ++k) {
        const int32_t c = triangles_[work.Deleted[position]].Neighbours[k];
        if (c < 0 || states.Get(c) != TPlaceStates::kInside) continue;
        states.Set(c, TPlaceStates::kDeleted);
        work.Deleted.push_back(c);
      }
    // The outline, as MakeOutline lists it.
    for (size_t position = deletedFrom; position < work.Deleted.size(); ++position) {
      const Triangle& V = triangles_[work.Deleted[position]];
      for (int k = 0; k < 3; ++k) {
        const int32_t c = V.Neighbours[k];
        if (c >= 0 && states.Get(c) == TPlaceStates::kDeleted) continue;
        const int32_t a = V.Points[k], b = V.Points[Next(k)];
        work.Edges.push_back({a, b, c, Turn(a, b, n), -1, -1});
      }
    }
    hole.DeletedTo = static_cast<int32_t>(work.Deleted.size());
    hole.EdgesTo = static_cast<int32_t>(work.Edges.size());
    hole.Plain = OutlineSound(P, work, hole);
    if (!hole.Plain) {
      work.Deleted.resize(deletedFrom);
      work.Edges.resize(edgesFrom);
      hole.DeletedTo = deletedFrom;
      hole.EdgesTo = edgesFrom;
    }
  }
  if (!hole.Plain) work.FirstIrregular = std::min(work.FirstIrregular, i);
  work.Holes.push_back(hole);
}

// CheckHole's conditions, as a yes or no (a no is inserted the reference's
// way later, which fails with its message), and each edge's Next.
bool TFastDiagram::OutlineSound(const TFloatPoint& P, TWorkspace& work, const THole& hole) const {
  const auto first = work.Edges.begin() + hole.EdgesFrom, end = work.Edges.begin() + hole.EdgesTo;
  const int32_t edges = hole.EdgesTo - hole.EdgesFrom;
  if (edges < hole.DeletedTo - hole.DeletedFrom) return false;
  if (std::any_of(first, end, [](const OutlineEdge& e) { return e.Turn <= 0; })) return false;

  // Every edge starts at its own point (a short outline is searched as it
  // stands, a long one sorted by start)...
  work.Starts.clear();
  const bool sorted = edges > kShortOutline;
  if (sorted) {
    for (int32_t e = 0; e < edges; ++e) work.Starts.push_back({first[e].A, e});
    std::sort(work.Starts.begin(), work.Starts.end());
    for (size_t k = 1; k < work.Starts.size(); ++k)
      if (work.Starts[k].first == work.Starts[k - 1].first) return false;
  } else {
    for (int32_t e = 1; e < edges; ++e)
      for (int32_t d = 0; d < e; ++d)
        if (first[d].A == first[e].A) return false;
  }
  const auto edgeFrom = [&](int32_t point) {
    if (!sorted) {
      for (int32_t e = 0; e < edges; ++e)
        if (first[e].A == point) return e;
      return -1;
    }
    const auto at = std::lower_bound(work.Starts.begin(), work.Starts.end(),
                                     std::pair<int32_t, int32_t>{point, INT32_MIN});
    return at != work.Starts.end() && at->first == point ? at->second : -1;
  };
  // ... and following the ends from the first passes every edge once.
  for (int32_t e = 0; e < edges; ++e) {
    first[e].Next = edgeFrom(first[e].B);
    if (first[e].Next < 0) return false;
  }
  int32_t at = 0;
  for (int32_t step = 1; step <= edges; ++step) {
    const int32_t next = first[at].Next;
    if ((next == 0) != (step == edges)) return false;
    at = next;
  }
  // No point swallowed but a repeat of P.
  for (int32_t position = hole.DeletedFrom; position < hole.DeletedTo; ++position)
    for (int32_t corner : triangles_[work.Deleted[position]].Points) {
      const TFloatPoint& p = Point(corner);
      if (edgeFrom(corner) < 0 && (p.X != P.X || p.Y != P.Y)) return false;
    }
  return true;
}

// f(place) for each triangle a hole claims: the hole and the triangles
// across its outline; false as soon as f says so.
template <class THoleOf, class TWorkOf, class F>
bool EveryClaimedPlace(const THoleOf& hole, const TWorkOf& work, const F& f) {
  for (int32_t d = hole.DeletedFrom; d < hole.DeletedTo; ++d)
    if (!f(work.Deleted[d])) return false;
  for (int32_t e = hole.EdgesFrom; e < hole.EdgesTo; ++e)
    if (work.Edges[e].Outer >= 0 && !f(work.Edges[e].Outer)) return false;
  return true;
}

void TFastDiagram::ClaimHole(const THole& hole, const TWorkspace& work) {
  const uint32_t claim = ClaimOf(hole.Point);
  EveryClaimedPlace(hole, work, [&](int32_t place) {
    Claim(place, claim);
    return true;
  });
}

bool TFastDiagram::WonHole(const THole& hole, const TWorkspace& work) const {
  const uint32_t claim = ClaimOf(hole.Point);
  return EveryClaimedPlace(hole, work, [&](int32_t place) { return Holds(place, claim); });
}

void TFastDiagram::ReleaseHole(const THole& hole, const TWorkspace& work) {
  const uint32_t claim = ClaimOf(hole.Point);
  EveryClaimedPlace(hole, work, [&](int32_t place) {
    Release(place, claim);
    return true;
  });
}

// Replace for a hole that won: the same triangles, slots and links. Every
// triangle written is the point's own for the round; the marks hold claims
// and are only released.
void TFastDiagram::InsertHole(const THole& hole, TWorkspace& work) {
  const int32_t i = hole.Point;
  const int32_t rank = RankOf(i);
  const int32_t n = rank + kCornerCount;
  const int32_t deleted = hole.DeletedTo - hole.DeletedFrom;
  OutlineEdge* edges = work.Edges.data() + hole.EdgesFrom;
  const int32_t count = hole.EdgesTo - hole.EdgesFrom;
  for (int32_t e = 0; e < count; ++e) {
    OutlineEdge& edge = edges[e];
    int32_t slot;
    if (e < deleted) {
      edge.Place = work.Deleted[hole.DeletedFrom + e];
      slot = triangles_[edge.Place].Slot;
    } else {
      edge.Place = 2 * rank + 2 + (e - deleted);
      slot = NewSlot(i, static_cast<size_t>(e - deleted));
      slotPlace_[slot] = edge.Place;
    }
    Triangle& T = triangles_[edge.Place];
    T.Points[0] = edge.A;
    T.Points[1] = edge.B;
    T.Points[2] = n;
    T.Neighbours[0] = edge.Outer;
    T.Slot = slot;
    if (e >= deleted) T.Mark = 0;  // a new place: unclaimed, never seen by another thread
  }
  for (int32_t e = 0; e < count; ++e) {
    const OutlineEdge& edge = edges[e];
    if (edge.Outer < 0) continue;
    Triangle& outer = triangles_[edge.Outer];
    const int k = outer.Points[0] == edge.A ? 2 : (outer.Points[1] == edge.A ? 0 : 1);
    outer.Neighbours[k] = edge.Place;
  }
  for (int32_t e = 0; e < count; ++e) {
    const OutlineEdge& following = edges[edges[e].Next];
    triangles_[edges[e].Place].Neighbours[1] = following.Place;
    triangles_[following.Place].Neighbours[2] = edges[e].Place;
  }
  ReleaseHole(hole, work);
  guide_->Insert(i, edges[count - 1].Place);
}

// --- The rounds --------------------------------------------------------------

void TFastDiagram::InsertInRounds(int32_t first, int32_t end, platform::TThreadTeam& team,
                                  const platform::FloatErrorScope& floatErrors) {
  const int32_t members = team.Members();
  std::vector<TWorkspace> works(static_cast<size_t>(members), TWorkspace(inCircle_));
  std::vector<int32_t> window;    // the points of the round, in order
  std::vector<uint8_t> inserted;  // by position in the window
  std::atomic<size_t> dealt = 0;  // window positions dealt out
  int32_t next = first;
  int32_t size = kLeastWindow;        // the window's size, as losses allow
  int32_t runAlone = kFirstRunAlone;  // the next run of points one by one
  while (next < end || !window.empty()) {
    const int32_t in = next - static_cast<int32_t>(window.size());
    size = std::min(size, std::clamp(in / kWindowShare, kLeastWindow, kMostWindow));
    while (window.size() < static_cast<size_t>(size) && next < end) window.push_back(next++);
    const auto tried = static_cast<int32_t>(window.size());
    inserted.assign(window.size(), 0);

    // Every hole from the diagram as it stands, claimed; the window dealt
    // out in runs as members come free.
    dealt = 0;
    team.Run([&](int32_t member) {
      TWorkspace& work = works[member];
      work.Clear();
      for (size_t from; (from = dealt.fetch_add(kRun)) < window.size();) {
        const size_t to = std::min(from + kRun, window.size());
        for (size_t p = from; p < std::min(from + kPrefetchDistance, to); ++p)
          PrefetchNeighbourhood(window[p]);
        for (size_t p = from; p < to; ++p) {
          if (p + kPrefetchDistance < to) PrefetchNeighbourhood(window[p + kPrefetchDistance]);
          FindHole(window[p], work);
          work.Holes.back().Position = static_cast<int32_t>(p);
          if (work.Holes.back().Plain) ClaimHole(work.Holes.back(), work);
        }
      }
    });
    int32_t irregular = INT32_MAX;
    for (const TWorkspace& work : works) irregular = std::min(irregular, work.FirstIrregular);

    // The holes that won everything they claimed, before any irregular one.
    team.Run([&](int32_t member) {
      TWorkspace& work = works[member];
      for (const THole& hole : work.Holes) {
        if (!hole.Plain) continue;
        if (hole.Point < irregular && WonHole(hole, work)) {
          InsertHole(hole, work);
          inserted[hole.Position] = 1;
        } else {
          ReleaseHole(hole, work);
        }
      }
    });
    ++rounds_;

    // The points that lost wait for the next round; an irregular point goes
    // in the reference's way once those before it are in.
    const auto lost = static_cast<int32_t>(std::count(inserted.begin(), inserted.end(), 0));
    retries_ += lost;
    if (irregular != INT32_MAX)
      for (size_t p = 0; p < window.size() && window[p] <= irregular; ++p)
        if (!inserted[p]) {
          Insert(window[p], floatErrors);
          inserted[p] = 1;
          ++alone_;
        }
    size_t kept = 0;
    for (size_t p = 0; p < window.size(); ++p)
      if (!inserted[p]) window[kept++] = window[p];
    window.resize(kept);

    // The window follows the losses; at its smallest, a run one by one.
    if (lost * kLossShare <= tried) {
      if (lost * kGrowShare < tried) size = std::min(2 * size, kMostWindow);
    } else if (size > kLeastWindow) {
      size /= 2;
    } else {
      const int32_t last = std::min(end, next + runAlone);
      oneByOne_ += static_cast<int64_t>(window.size()) + (last - next);
      for (int32_t p = 0; p < static_cast<int32_t>(window.size()); ++p)
        Insert(window[p], floatErrors);
      window.clear();
      InsertOneByOne(next, last, end, floatErrors);
      next = last;
      runAlone = std::min(2 * runAlone, kLongestRunAlone);
    }

    platform::ReportProgress(platform::RunStage::Triangulating,
                             next - static_cast<int32_t>(window.size()), end);
    platform::ProcessMessages();
  }
}
