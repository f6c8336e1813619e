#include "contours/fast_contours.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "contours/band_rules.h"
#include "contours/fast_trace_bound.h"
#include "contours/fast_trace_candidates.h"
#include "contours/fast_trace_chunks.h"
#include "contours/level_rules.h"
#include "contours/level_tolerance.h"
#include "contours/trace_rules.h"
#include "mesh/node_extents.h"
#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/run_jobs.h"
#include "platform/run_progress.h"
#include "platform/screen_cursor.h"
#include "platform/served_arrays.h"

namespace {

// Elements visited between two rounds of the window's event handling.
constexpr int64_t kPumpInterval = 1024;
// Elements whose corners are loaded ahead of the one at hand.
constexpr size_t kAhead = 16;
// The tracing of one contour map: the rules of trace_rules.h on the map's
// arrays.
class TTracer {
 public:
  TTracer(TContourMap& map, const TFastMesh& mesh, long double tolerance,
          const platform::FloatErrorScope& arithmetic)
      : map_(map), t_(tolerance), arithmetic_(arithmetic), extents_(mesh) {}

  void TraceAll(bool levelsInOrder, bool valuesSmall);
  void AssignBands(bool levelsInOrder, int32_t threads);
  void BuildDrawOrder(int32_t threads);

  // The traced mesh as TraceElement (trace_rules.h) changes it.
  std::array<int32_t, 3> ElementNodes(int32_t element) const { return map_.Elements[element]; }
  long double Value(int32_t node) const { return map_.Values[node]; }
  TCorner Corner(int32_t node) const {
    const TNode& position = map_.Nodes[node];
    return TCorner{node, position.X, position.Y, map_.Values[node]};
  }
  int32_t AddNode(const TCrossing& crossing);
  void SetElement(int32_t element, int32_t a, int32_t b, int32_t c) {
    map_.Elements[element] = {a, b, c};
  }
  void AppendElement(int32_t a, int32_t b, int32_t c) { map_.Elements.push_back({a, b, c}); }

 private:
  int32_t ElementCount() const { return static_cast<int32_t>(map_.Elements.size()); }
  void FullScan();
  void BucketScan();
  // The first level index from `from` on that can cut element, or -1.
  int32_t NextCandidate(int32_t element, int32_t from) const;
  void Served(int32_t level);

  void TraceElement(int32_t element, long double level) {
    ::TraceElement(*this, element, level, t_, arithmetic_);
  }

  TContourMap& map_;
  const long double t_;
  const platform::FloatErrorScope& arithmetic_;
  // The traced mesh's extents, kept as the reference mesh keeps them.
  TNodeExtents extents_;
  int64_t work_ = 0;
};

void TTracer::Served(int32_t level) {
  if (++work_ % kPumpInterval != 0) return;
  platform::ReportProgress(platform::RunStage::Tracing, level, map_.LevelCount());
  platform::ProcessMessages();
}

void TTracer::TraceAll(bool levelsInOrder, bool valuesSmall) {
  if (levelsInOrder && valuesSmall)
    BucketScan();
  else
    FullScan();
}

// The reference's passes: every element at every level.
void TTracer::FullScan() {
  for (int32_t k = 0; k < map_.LevelCount(); ++k) {
    const long double level = map_.Levels[k];
    for (int32_t element = 0; element < ElementCount(); ++element) {
      TraceElement(element, level);
      Served(k);
    }
  }
}

int32_t TTracer::NextCandidate(int32_t element, int32_t from) const {
  const std::array<int32_t, 3>& nodes = map_.Elements[element];
  return NextCuttingLevel(map_.Levels, from, map_.Values[nodes[0]], map_.Values[nodes[1]],
                          map_.Values[nodes[2]], t_);
}

// Each element waits in the bucket of the next level that can cut it.
void TTracer::BucketScan() {
  const int32_t levelCount = map_.LevelCount();
  std::vector<std::vector<int32_t>> buckets(levelCount);
  auto place = [&](int32_t element, int32_t from) {
    const int32_t next = from < levelCount ? NextCandidate(element, from) : -1;
    if (next >= 0) buckets[next].push_back(element);
  };
  for (int32_t element = 0; element < ElementCount(); ++element) {
    place(element, 0);
    Served(0);
  }
  for (int32_t k = 0; k < levelCount; ++k) {
    const long double level = map_.Levels[k];
    std::vector<int32_t> visits;
    visits.swap(buckets[k]);  // its memory goes when the pass ends
    // Runs placed by earlier passes interleave; the pass goes by index.
    if (!std::is_sorted(visits.begin(), visits.end())) std::sort(visits.begin(), visits.end());
    const int32_t appendedFrom = ElementCount();
    for (int32_t element : visits) {
      TraceElement(element, level);
      place(element, k + 1);
      Served(k);
    }
    // The pieces appended during the pass are visited in it, in order.
    for (int32_t element = appendedFrom; element < ElementCount(); ++element) {
      TraceElement(element, level);
      place(element, k + 1);
      Served(k);
    }
  }
}

// Appends the node and its value, keeping the extents as TMesh::AddNode does.
int32_t TTracer::AddNode(const TCrossing& crossing) {
  const auto node = static_cast<int32_t>(map_.Nodes.size());
  // Node and element numbers are 32-bit; a split adds at most two elements.
  constexpr size_t kMaxCount = std::numeric_limits<int32_t>::max() - 2;
  if (map_.Nodes.size() >= kMaxCount || map_.Elements.size() >= kMaxCount)
    throw std::length_error("Too many mesh nodes or elements for 32-bit numbers");
  map_.Values.push_back(crossing.value);
  map_.Nodes.push_back(crossing.node);
  extents_.Extend(crossing.node, false);
  return node;
}

// Each element on its own, so in stretches on the threads; the means'
// float errors reach the run's scope from any thread.
void TTracer::AssignBands(bool levelsInOrder, int32_t threads) {
  const std::vector<long double>& levels = map_.Levels;
  const int32_t levelCount = map_.LevelCount();
  platform::ResizeServed(map_.Bands, map_.Elements.size());
  auto levelAt = [&](int32_t k) { return levels[k]; };
  platform::ReportProgress(platform::RunStage::Tracing, levelCount, levelCount);
  platform::RunPieces(map_.Elements.size(), threads, [&](size_t, size_t first, size_t end) {
    for (size_t e = first; e < end; ++e) {
      // The corners lie anywhere among the values: load those a few elements ahead.
      if (e + kAhead < end)
        for (int32_t node : map_.Elements[e + kAhead]) __builtin_prefetch(&map_.Values[node]);
      const std::array<int32_t, 3>& nodes = map_.Elements[e];
      const long double mean = ElementMean([&](int32_t k) { return map_.Values[nodes[k]]; });
      if (levelsInOrder) {
        // The number of levels at or below the mean.
        const auto above = std::upper_bound(levels.begin(), levels.end(), mean);
        map_.Bands[e] = static_cast<int32_t>(above - levels.begin());
      } else {
        map_.Bands[e] = ScanBand(mean, levelCount, levelAt);
      }
    }
  });
}

// By band, then by index; bands without a colour are not drawn. Each
// stretch of elements counts its bands, and writes from where the stretches
// before it leave off in each band.
void TTracer::BuildDrawOrder(int32_t threads) {
  const auto bandCount = static_cast<size_t>(map_.Colors.size());
  const size_t pieces = platform::PieceCount(map_.Bands.size(), threads);
  std::vector<int64_t> at(pieces * bandCount, 0);  // by piece, then band
  const auto drawn = [bandCount](int32_t band) {
    return band >= 0 && static_cast<size_t>(band) < bandCount;
  };
  // Each piece counts and writes on its own copy: the pieces' rows of `at`
  // may share cache lines.
  platform::RunPieces(map_.Bands.size(), threads, [&](size_t piece, size_t first, size_t end) {
    std::vector<int64_t> counts(bandCount, 0);
    for (size_t e = first; e < end; ++e)
      if (drawn(map_.Bands[e])) ++counts[map_.Bands[e]];
    std::copy(counts.begin(), counts.end(), at.begin() + static_cast<ptrdiff_t>(piece * bandCount));
  });
  int64_t total = 0;
  for (size_t band = 0; band < bandCount; ++band)
    for (size_t piece = 0; piece < pieces; ++piece) {
      const int64_t count = at[piece * bandCount + band];
      at[piece * bandCount + band] = total;
      total += count;
    }
  platform::ResizeServed(map_.DrawOrder, static_cast<size_t>(total));
  platform::RunPieces(map_.Bands.size(), threads, [&](size_t piece, size_t first, size_t end) {
    const auto from = at.begin() + static_cast<ptrdiff_t>(piece * bandCount);
    std::vector<int64_t> next(from, from + static_cast<ptrdiff_t>(bandCount));
    for (size_t e = first; e < end; ++e)
      if (drawn(map_.Bands[e])) map_.DrawOrder[next[map_.Bands[e]]++] = static_cast<int32_t>(e);
  });
}

// Room for everything tracing can add, so that the arrays never move (a
// move holds the old and the new array at once) and take no more than they
// need: what is reserved but never written takes no memory. Beyond a few
// gigabytes the arrays grow as they must.
// Called with the elements and levels in place, before the nodes.
void ReserveForTracing(TContourMap& map, const std::vector<long double>& values) {
  constexpr long double kMaxReservedElements = 1 << 26;
  const TTraceBound bound = FastTraceBound(map.Elements, values, map.Levels, kMaxReservedElements);
  if (bound.Elements > kMaxReservedElements) return;
  const auto elements = static_cast<size_t>(bound.Elements);
  // Each cut adds as many nodes as elements.
  const size_t nodes = values.size() + (elements - map.Elements.size());
  map.Elements.reserve(elements);
  map.Nodes.reserve(nodes);
  map.Values.reserve(nodes);
}

// The tracing of FastTraceContours; with `store`, the mesh's node store,
// which the map may take over.
TContourMap TraceMesh(const TFastMesh& mesh, std::vector<TNode>* store,
                      const std::vector<long double>& values,
                      const std::vector<long double>& levels, const std::vector<TColor>& colors,
                      int32_t threads);

}  // namespace

std::vector<long double> FastComputeLevels(const std::vector<long double>& values, int32_t count) {
  const auto valueAt = [&](int64_t i) { return values[i]; };
  const TValueRange range =
      RangeOfValues(static_cast<int64_t>(values.size()), platform::ServedScan(valueAt));
  std::vector<long double> levels;
  if (count > 0) levels.reserve(count);
  EvenLevels(range, count, [&](long double level) { levels.push_back(level); });
  return levels;
}

std::vector<TColor> FastComputeColors(int32_t count) {
  std::vector<TColor> colors;
  if (count < 0) return colors;
  colors.reserve(static_cast<size_t>(count) + 1);
  for (int32_t k = 0; k <= count; ++k) colors.push_back(RampColor(k, count));
  return colors;
}

TContourMap FastTraceContours(const TFastMesh& mesh, const std::vector<long double>& values,
                              const std::vector<long double>& levels,
                              const std::vector<TColor>& colors, int32_t threads) {
  return TraceMesh(mesh, nullptr, values, levels, colors, threads);
}

TContourMap FastTraceContours(TFastMesh&& mesh, const std::vector<long double>& values,
                              const std::vector<long double>& levels,
                              const std::vector<TColor>& colors, int32_t threads) {
  return TraceMesh(mesh, &std::move(mesh).NodeStore(), values, levels, colors, threads);
}

namespace {

TContourMap TraceMesh(const TFastMesh& mesh, std::vector<TNode>* store,
                      const std::vector<long double>& values,
                      const std::vector<long double>& levels, const std::vector<TColor>& colors,
                      int32_t threads) {
  assert(mesh.NodesPerElement() == 3);
  assert(values.size() == static_cast<size_t>(mesh.NodeCount()));
  assert(!levels.empty());  // bands are decided against the first and the last level
  platform::HourGlass busy;
  const bool levelsInOrder =
      std::is_sorted(levels.begin(), levels.end()) &&
      std::none_of(levels.begin(), levels.end(), [](long double l) { return std::isnan(l); });
  // One pass over the values on the threads: whether all are small, and each
  // stretch's largest magnitude, of which the tolerance takes the largest.
  std::atomic<bool> allSmall = true;
  std::vector<long double> largest(platform::PieceCount(values.size(), threads), 0.0L);
  platform::RunPieces(values.size(), threads, [&](size_t piece, size_t first, size_t end) {
    const auto from = values.begin() + static_cast<ptrdiff_t>(first);
    const auto to = values.begin() + static_cast<ptrdiff_t>(end);
    if (!std::all_of(from, to, [](long double v) { return std::fabs(v) < kSafeMagnitude; }))
      allSmall = false;
    largest[piece] = LargestMagnitude(to - from, [&](int64_t i) { return from[i]; });
  });
  const bool valuesSmall = allSmall;

  TContourMap map;
  auto untraced = [&] {
    const std::vector<int32_t>& corners = mesh.Elements();
    platform::ResizeServed(map.Elements, mesh.ElementCount());
    platform::RunPieces(map.Elements.size(), threads, [&](size_t, size_t first, size_t end) {
      for (size_t e = first; e < end; ++e)
        map.Elements[e] = {corners[3 * e], corners[3 * e + 1], corners[3 * e + 2]};
    });
    map.Levels = levels;
    map.Colors = colors;
  };
  untraced();
  // The largest of the stretches' largest: the values' largest magnitude.
  const long double tolerance =
      ScaledLevelTolerance(std::ssize(largest), [&](int64_t k) { return largest[k]; });

  // On several threads the bucket scan's very map, or nothing: then the
  // single thread starts afresh and raises whatever error stopped them.
  if (threads > 1 && levelsInOrder && valuesSmall) {
    if (TraceOnThreads(map, mesh.Nodes(), values, tolerance, mesh, threads, store)) {
      platform::FloatErrorScope arithmetic;
      TTracer tracer(map, mesh, tolerance, arithmetic);
      tracer.AssignBands(levelsInOrder, threads);
      arithmetic.Check();  // means beyond the float range
      platform::ProcessMessages();
      tracer.BuildDrawOrder(threads);
      return map;
    }
    map = TContourMap();
    untraced();
  }

  if (levelsInOrder && valuesSmall) ReserveForTracing(map, values);
  platform::AssignServed(map.Nodes, mesh.Nodes().begin(), mesh.Nodes().end());
  platform::AssignServed(map.Values, values.begin(), values.end());
  platform::ProcessMessages();

  platform::FloatErrorScope arithmetic;
  TTracer tracer(map, mesh, tolerance, arithmetic);
  tracer.TraceAll(levelsInOrder, valuesSmall);
  tracer.AssignBands(levelsInOrder, threads);
  arithmetic.Check();  // sums of uncut elements and means beyond the float range
  platform::ProcessMessages();
  tracer.BuildDrawOrder(threads);
  return map;
}

}  // namespace

namespace {

// FastCreateContours of a mesh lent or done with.
template <class TMesh>
TContourMap CreateContours(TMesh&& mesh, const std::vector<long double>& values, int32_t count,
                           int32_t threads) {
  if (count < 0) throw std::invalid_argument("The number of contour levels must not be negative");
  const std::vector<long double> levels = FastComputeLevels(values, count);
  const std::vector<TColor> colors = FastComputeColors(count);
  return FastTraceContours(std::forward<TMesh>(mesh), values, levels, colors, threads);
}

}  // namespace

TContourMap FastCreateContours(const TFastMesh& mesh, const std::vector<long double>& values,
                               int32_t count, int32_t threads) {
  return CreateContours(mesh, values, count, threads);
}

TContourMap FastCreateContours(TFastMesh&& mesh, const std::vector<long double>& values,
                               int32_t count, int32_t threads) {
  return CreateContours(std::move(mesh), values, count, threads);
}
