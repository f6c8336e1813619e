#include "contours/fast_trace_chunks.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <limits>
#include <stdexcept>

#include "contours/fast_trace_candidates.h"
#include "contours/trace_rules.h"
#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/run_on_threads.h"
#include "platform/run_progress.h"
#include "platform/served_arrays.h"

namespace {

// Ranges per thread: small enough that a thread done early takes another.
constexpr int32_t kChunksPerThread = 4;
// Elements whose corners are loaded ahead of the one at hand.
constexpr int32_t kAhead = 16;
// Visits between two looks at the stop flag.
constexpr int64_t kStopInterval = 4096;
// Node and element numbers are 32-bit; a split adds at most two elements.
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max() - 2;

// One cut: the element cut (in its range's numbering) and the pieces it added.
struct TCutLog {
  int32_t Element;
  int32_t Added;
};

// A range of the elements and what tracing it added. Its own numbering runs
// on from the untraced mesh's: node n0 + j is Nodes[j], element e0 + j is
// Pieces[j].
struct TChunk {
  int32_t First = 0, End = 0;
  std::vector<TNode> Nodes;
  std::vector<long double> Values;
  std::vector<std::array<int32_t, 3>> Pieces;
  std::vector<TCutLog> Cuts;
  std::vector<size_t> LevelEnds;  // Cuts.size() after each level
  std::vector<int32_t> Numbers;   // the single thread's number of each addition, less n0 or e0
  bool Failed = false;
};

// Traces one range at every level as the single tracer's bucket scan does.
class TChunkTracer {
 public:
  TChunkTracer(TChunk& chunk, TContourMap& map, const std::vector<TNode>& nodes,
               const std::vector<long double>& values, long double tolerance,
               const platform::FloatErrorScope& arithmetic)
      : chunk_(chunk),
        map_(map),
        nodes_(nodes),
        values_(values),
        t_(tolerance),
        arithmetic_(arithmetic),
        n0_(static_cast<int64_t>(nodes.size())),
        e0_(static_cast<int64_t>(map.Elements.size())) {}

  // False when stopped.
  bool Run(const std::atomic<bool>& stop);

  // The traced range as TraceElement (trace_rules.h) changes it.
  std::array<int32_t, 3> ElementNodes(int32_t element) const {
    return element < e0_ ? map_.Elements[element] : chunk_.Pieces[element - e0_];
  }
  long double Value(int32_t node) const {
    return node < n0_ ? values_[node] : chunk_.Values[node - n0_];
  }
  TCorner Corner(int32_t node) const {
    const TNode& position = node < n0_ ? nodes_[node] : chunk_.Nodes[node - n0_];
    return TCorner{node, position.X, position.Y, Value(node)};
  }
  int32_t AddNode(const TCrossing& crossing) {
    const auto node = n0_ + static_cast<int64_t>(chunk_.Nodes.size());
    if (node >= kMaxCount || e0_ + static_cast<int64_t>(chunk_.Pieces.size()) >= kMaxCount)
      throw std::length_error("Too many mesh nodes or elements for 32-bit numbers");
    chunk_.Values.push_back(crossing.value);
    chunk_.Nodes.push_back(crossing.node);
    return static_cast<int32_t>(node);
  }
  void SetElement(int32_t element, int32_t a, int32_t b, int32_t c) {
    (element < e0_ ? map_.Elements[element] : chunk_.Pieces[element - e0_]) = {a, b, c};
  }
  void AppendElement(int32_t a, int32_t b, int32_t c) { chunk_.Pieces.push_back({a, b, c}); }

 private:
  int32_t ElementEnd() const { return static_cast<int32_t>(e0_ + chunk_.Pieces.size()); }
  int32_t NextCandidate(int32_t element, int32_t from) const {
    const std::array<int32_t, 3> n = ElementNodes(element);
    return NextCuttingLevel(map_.Levels, from, Value(n[0]), Value(n[1]), Value(n[2]), t_);
  }
  // The corners lie anywhere among the mesh's nodes: a pass loads those of
  // the elements a few ahead (their values, and with positions their nodes).
  void PrefetchCorners(int32_t element, bool positions) const {
    if (element >= e0_) return;
    for (int32_t node : map_.Elements[element]) {
      if (node >= n0_) continue;  // a crossing node of an earlier cut, in the range's own lists
      __builtin_prefetch(&values_[node]);
      if (positions) __builtin_prefetch(&nodes_[node]);
    }
  }
  // Traces element at level k, logging a cut.
  void Visit(int32_t element, int32_t k) {
    const size_t before = chunk_.Pieces.size();
    ::TraceElement(*this, element, map_.Levels[k], t_, arithmetic_);
    if (chunk_.Pieces.size() != before)
      chunk_.Cuts.push_back({element, static_cast<int32_t>(chunk_.Pieces.size() - before)});
  }

  TChunk& chunk_;
  TContourMap& map_;
  const std::vector<TNode>& nodes_;
  const std::vector<long double>& values_;
  const long double t_;
  const platform::FloatErrorScope& arithmetic_;
  const int64_t n0_, e0_;
};

bool TChunkTracer::Run(const std::atomic<bool>& stop) {
  const int32_t levelCount = map_.LevelCount();
  std::vector<std::vector<int32_t>> buckets(levelCount);
  auto place = [&](int32_t element, int32_t from) {
    const int32_t next = from < levelCount ? NextCandidate(element, from) : -1;
    if (next >= 0) buckets[next].push_back(element);
  };
  for (int32_t element = chunk_.First; element < chunk_.End; ++element) {
    if (element < chunk_.End - kAhead) PrefetchCorners(element + kAhead, false);
    place(element, 0);
  }
  int64_t visits = 0;
  auto visit = [&](int32_t element, int32_t k) {
    Visit(element, k);
    place(element, k + 1);
    return ++visits % kStopInterval != 0 || !stop;
  };
  for (int32_t k = 0; k < levelCount; ++k) {
    std::vector<int32_t> pass;
    pass.swap(buckets[k]);
    if (!std::is_sorted(pass.begin(), pass.end())) std::sort(pass.begin(), pass.end());
    const int32_t appendedFrom = ElementEnd();
    for (size_t j = 0; j < pass.size(); ++j) {
      if (j + kAhead < pass.size()) PrefetchCorners(pass[j + kAhead], true);
      if (!visit(pass[j], k)) return false;
    }
    for (int32_t element = appendedFrom; element < ElementEnd(); ++element)
      if (!visit(element, k)) return false;
    chunk_.LevelEnds.push_back(chunk_.Cuts.size());
  }
  return true;
}

// Numbers every range's additions as the single thread appends them: level
// by level, cut by cut in the order of the single thread's number of the
// element cut (a piece's is known by the time it is cut: the cut that made
// it came earlier in its own range's log). Returns how many there are.
int64_t NumberAdditions(std::vector<TChunk>& chunks, int32_t levelCount, int64_t e0) {
  std::vector<size_t> cursor(chunks.size(), 0), added(chunks.size(), 0);
  for (TChunk& chunk : chunks) chunk.Numbers.resize(chunk.Pieces.size());
  int64_t next = 0;
  for (int32_t k = 0; k < levelCount; ++k) {
    for (;;) {
      size_t best = chunks.size();
      int64_t bestNumber = std::numeric_limits<int64_t>::max();
      for (size_t c = 0; c < chunks.size(); ++c) {
        const TChunk& chunk = chunks[c];
        if (cursor[c] == chunk.LevelEnds[k]) continue;
        const int32_t element = chunk.Cuts[cursor[c]].Element;
        const int64_t number = element < e0 ? element : e0 + chunk.Numbers[element - e0];
        if (number < bestNumber) {
          bestNumber = number;
          best = c;
        }
      }
      if (best == chunks.size()) break;
      TChunk& chunk = chunks[best];
      const TCutLog& cut = chunk.Cuts[cursor[best]++];
      for (int32_t p = 0; p < cut.Added; ++p)
        chunk.Numbers[added[best]++] = static_cast<int32_t>(next++);
    }
  }
  return next;
}

// Copies a range's additions into their places in map, in the single
// thread's numbering, and renumbers its elements' corners.
void PlaceAdditions(const TChunk& chunk, TContourMap& map, int64_t n0, int64_t e0) {
  auto renumber = [&](std::array<int32_t, 3> corners) {
    for (int32_t& node : corners)
      if (node >= n0) node = static_cast<int32_t>(n0 + chunk.Numbers[node - n0]);
    return corners;
  };
  for (size_t j = 0; j < chunk.Pieces.size(); ++j) {
    const int64_t number = chunk.Numbers[j];
    map.Nodes[n0 + number] = chunk.Nodes[j];
    map.Values[n0 + number] = chunk.Values[j];
    map.Elements[e0 + number] = renumber(chunk.Pieces[j]);
  }
  if (chunk.Pieces.empty()) return;
  for (int32_t e = chunk.First; e < chunk.End; ++e) map.Elements[e] = renumber(map.Elements[e]);
}

}  // namespace

bool TraceOnThreads(TContourMap& map, const std::vector<TNode>& nodes,
                    const std::vector<long double>& values, long double tolerance,
                    const TNodeExtents& extents, int32_t threads, std::vector<TNode>* store) {
  const auto e0 = static_cast<int64_t>(map.Elements.size());
  const auto n0 = static_cast<int64_t>(nodes.size());
  const int32_t levelCount = map.LevelCount();

  // The ranges, dealt out to the threads as they come free.
  const auto chunkCount =
      static_cast<int32_t>(std::clamp<int64_t>(e0, 1, int64_t{threads} * kChunksPerThread));
  std::vector<TChunk> chunks(chunkCount);
  for (int32_t c = 0; c < chunkCount; ++c) {
    chunks[c].First = static_cast<int32_t>(e0 * c / chunkCount);
    chunks[c].End = static_cast<int32_t>(e0 * (c + 1) / chunkCount);
  }
  std::atomic<int32_t> nextChunk = 0;
  std::atomic<bool> stop = false;
  platform::RunOnThreads(
      static_cast<size_t>(threads), stop,
      [&](size_t) {
        for (int32_t c; !stop && (c = nextChunk++) < chunkCount;) {
          TChunk& chunk = chunks[c];
          try {
            platform::FloatErrorScope arithmetic;
            TChunkTracer tracer(chunk, map, nodes, values, tolerance, arithmetic);
            if (!tracer.Run(stop)) return;
            arithmetic.Check();  // sums of uncut elements
          } catch (...) {
            chunk.Failed = true;
            stop = true;
          }
        }
      },
      [&] {
        const int32_t started = std::min(nextChunk.load(), chunkCount);
        platform::ReportProgress(platform::RunStage::Tracing,
                                 int64_t{levelCount} * started / chunkCount, levelCount);
        platform::ProcessMessages();
      });
  if (stop) return false;

  // The single thread's numbers, within its 32-bit limits.
  const int64_t additions = NumberAdditions(chunks, levelCount, e0);
  if (n0 + additions + 2 >= kMaxCount || e0 + additions + 2 >= kMaxCount) return false;
  // The mesh's own store when it has the room: no second copy of the nodes.
  // (nodes is that store: it is not read after this. Memory running out
  // after it ends the run, mesh and all.)
  assert(store == nullptr || store == &nodes);
  const bool takeOver = store && store->capacity() >= static_cast<size_t>(n0 + additions);
  if (takeOver) {
    map.Nodes = std::move(*store);
  } else {
    map.Nodes.reserve(n0 + additions);
    platform::AssignServed(map.Nodes, nodes.begin(), nodes.end());
  }
  platform::ResizeServed(map.Nodes, n0 + additions);
  // As much room as the node store has: a boundary cut may take both over.
  map.Values.reserve(std::max<size_t>(map.Nodes.capacity(), n0 + additions));
  platform::AssignServed(map.Values, values.begin(), values.end());
  platform::ResizeServed(map.Values, n0 + additions);
  platform::ResizeServed(map.Elements, e0 + additions);
  std::atomic<int32_t> nextPlaced = 0;
  platform::RunOnThreads(
      static_cast<size_t>(threads), stop,
      [&](size_t) {
        for (int32_t c; (c = nextPlaced++) < chunkCount;) PlaceAdditions(chunks[c], map, n0, e0);
      },
      [] { platform::ProcessMessages(); });

  // The extents the single thread keeps as it adds the nodes: an overflow
  // there is its error to raise.
  try {
    TNodeExtents widened = extents;
    for (int64_t node = n0; node < n0 + additions; ++node) widened.Extend(map.Nodes[node], false);
  } catch (const platform::FloatError&) {
    map.Nodes.resize(n0);  // the mesh's nodes, unchanged
    if (takeOver) *store = std::move(map.Nodes);
    map.Nodes.clear();
    return false;
  }
  return true;
}
