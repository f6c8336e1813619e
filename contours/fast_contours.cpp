#include "contours/fast_contours.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "contours/fast_trace_bound.h"
#include "contours/level_tolerance.h"
#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/run_progress.h"
#include "platform/screen_cursor.h"

namespace {

// The extended value nearest to 1/3, as the reference's band mean uses it.
constexpr long double kOneThird = 1.0L / 3;
// Elements visited between two rounds of the window's event handling.
constexpr int64_t kPumpInterval = 1024;
// Below this magnitude v + t and v - t cannot overflow (t is 1e-15 of the
// largest magnitude), nor can a value interpolated between two such values.
// (A NaN is not below it either: it takes the full scan too.)
constexpr long double kSafeMagnitude = std::numeric_limits<long double>::max() / 4;

// One corner of an element as tracing reads it.
struct TCorner {
  int32_t node;
  long double x, y, value;
};

struct TCrossing {
  long double value;
  TNode node;
};

// The tracing of one contour map: the reference's rules and splits, on the
// map's arrays.
class TTracer {
 public:
  TTracer(TContourMap& map, const TFastMesh& mesh, long double tolerance,
          const platform::FloatErrorScope& arithmetic)
      : map_(map), t_(tolerance), arithmetic_(arithmetic),
        minX_(mesh.MinX), maxX_(mesh.MaxX), minY_(mesh.MinY), maxY_(mesh.MaxY),
        minZ_(mesh.MinZ), maxZ_(mesh.MaxZ) {}

  void TraceAll(bool levelsInOrder, bool valuesSmall);
  void AssignBands(bool levelsInOrder);
  void BuildDrawOrder();

 private:
  int32_t ElementCount() const { return static_cast<int32_t>(map_.Elements.size()); }
  void FullScan();
  void BucketScan();
  // The first level index from `from` on that can cut element, or -1.
  int32_t NextCandidate(int32_t element, int32_t from) const;
  void Served(int32_t level);

  void TraceElement(int32_t element, long double level);
  TCorner Corner(int32_t node) const {
    const TNode& position = map_.Nodes[node];
    return TCorner{node, position.X, position.Y, map_.Values[node]};
  }
  TCrossing Cross(const TCorner& from, const TCorner& to, long double level) const;
  int32_t AddNode(const TCrossing& crossing);
  void SplitThroughVertex(const TCorner& a, const TCorner& b, const TCorner& c, int32_t element,
                          long double level);
  void SplitAcross(const TCorner& a, const TCorner& b, const TCorner& c, int32_t element,
                   long double level);

  TContourMap& map_;
  const long double t_;
  const platform::FloatErrorScope& arithmetic_;
  // The traced mesh's extents, kept as the reference mesh keeps them.
  long double minX_, maxX_, minY_, maxY_, minZ_, maxZ_;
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
  const long double v0 = map_.Values[nodes[0]], v1 = map_.Values[nodes[1]], v2 = map_.Values[nodes[2]];
  const long double low = std::min({v0, v1, v2}) + t_;   // rule 2 leaves every level below this
  const long double high = std::max({v0, v1, v2}) - t_;  // rule 1 every level above this
  const auto begin = map_.Levels.begin();
  const auto first = std::lower_bound(begin + from, map_.Levels.end(), low);
  if (first == map_.Levels.end() || !(*first <= high)) return -1;
  return static_cast<int32_t>(first - begin);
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

// The reference's rules, in the same order and the same form (see trace.cpp).
void TTracer::TraceElement(int32_t element, long double level) {
  const std::array<int32_t, 3> n = map_.Elements[element];
  const long double v0 = map_.Values[n[0]], v1 = map_.Values[n[1]], v2 = map_.Values[n[2]];
  const long double L = level;
  const long double t = t_;
  auto on = [&](long double v) { return std::fabs(L - v) < t; };

  if (L > v0 - t && L > v1 - t && L > v2 - t) return;
  if (L < v0 + t && L < v1 + t && L < v2 + t) return;
  if (on(v0) && on(v1) && on(v2)) return;
  if (on(v0) && on(v1)) return;
  if (on(v1) && on(v2)) return;
  if (on(v2) && on(v0)) return;
  if (on(v0) && ((v1 > L + t && v2 < L - t) || (v1 < L - t && v2 > L + t)))
    return SplitThroughVertex(Corner(n[0]), Corner(n[1]), Corner(n[2]), element, L);
  if (on(v1) && ((v0 > L + t && v2 < L - t) || (v0 < L - t && v2 > L + t)))
    return SplitThroughVertex(Corner(n[1]), Corner(n[2]), Corner(n[0]), element, L);
  if (on(v2) && ((v1 > L + t && v0 < L - t) || (v1 < L - t && v0 > L + t)))
    return SplitThroughVertex(Corner(n[2]), Corner(n[0]), Corner(n[1]), element, L);
  if ((L > v0 + t && L > v1 + t && L < v2 - t) || (L < v0 - t && L < v1 - t && L > v2 + t))
    return SplitAcross(Corner(n[0]), Corner(n[1]), Corner(n[2]), element, L);
  if ((L > v0 + t && L < v1 - t && L > v2 + t) || (L < v0 - t && L > v1 + t && L < v2 - t))
    return SplitAcross(Corner(n[2]), Corner(n[0]), Corner(n[1]), element, L);
  if ((L < v0 - t && L > v1 + t && L > v2 + t) || (L > v0 + t && L < v1 - t && L < v2 - t))
    return SplitAcross(Corner(n[1]), Corner(n[2]), Corner(n[0]), element, L);
}

TCrossing TTracer::Cross(const TCorner& from, const TCorner& to, long double level) const {
  long double s = (level - from.value) / (to.value - from.value);
  arithmetic_.Check();
  TCrossing crossing;
  crossing.value = (to.value - from.value) * s + from.value;
  crossing.node.X = (to.x - from.x) * s + from.x;
  crossing.node.Y = (to.y - from.y) * s + from.y;
  crossing.node.Z = 0.0L;
  arithmetic_.Check();
  return crossing;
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
  const TNode& p = crossing.node;
  if (p.X < minX_) minX_ = p.X;
  if (p.X > maxX_) maxX_ = p.X;
  if (p.Y < minY_) minY_ = p.Y;
  if (p.Y > maxY_) maxY_ = p.Y;
  if (p.Z < minZ_) minZ_ = p.Z;
  if (p.Z > maxZ_) maxZ_ = p.Z;
  if (std::isinf(maxX_ - minX_) || std::isinf(maxY_ - minY_) || std::isinf(maxZ_ - minZ_))
    platform::RaiseOverflow();
  return node;
}

void TTracer::SplitThroughVertex(const TCorner& a, const TCorner& b, const TCorner& c,
                                 int32_t element, long double level) {
  arithmetic_.Check();
  const TCrossing p = Cross(b, c, level);
  const int32_t pNode = AddNode(p);
  map_.Elements[element] = {a.node, b.node, pNode};
  map_.Elements.push_back({a.node, pNode, c.node});
}

void TTracer::SplitAcross(const TCorner& a, const TCorner& b, const TCorner& c, int32_t element,
                          long double level) {
  arithmetic_.Check();
  const TCrossing p1 = Cross(c, a, level);
  const TCrossing p2 = Cross(c, b, level);
  // The reference appends both values before both nodes; the arrays end alike.
  const int32_t p1Node = AddNode(p1);
  const int32_t p2Node = AddNode(p2);
  map_.Elements[element] = {c.node, p1Node, p2Node};
  map_.Elements.push_back({p1Node, a.node, p2Node});
  map_.Elements.push_back({a.node, b.node, p2Node});
}

void TTracer::AssignBands(bool levelsInOrder) {
  const std::vector<long double>& levels = map_.Levels;
  const int32_t levelCount = map_.LevelCount();
  map_.Bands.resize(map_.Elements.size());
  for (int32_t e = 0; e < ElementCount(); ++e) {
    long double sum = 0.0L;
    for (int32_t k = 0; k < 3; ++k) sum = map_.Values[map_.Elements[e][k]] + sum;
    const long double mean = sum * kOneThird;
    int32_t band;
    if (levelsInOrder) {
      // The number of levels at or below the mean.
      band = static_cast<int32_t>(std::upper_bound(levels.begin(), levels.end(), mean) - levels.begin());
    } else {
      band = 0;
      if (mean > levels.back()) band = levelCount;
      if (mean >= levels.front() && !(mean > levels.back())) {
        band = levelCount;
        while (mean < levels[band - 1]) --band;
      }
    }
    map_.Bands[e] = band;
    Served(levelCount);
  }
}

// By band, then by index; bands without a colour are not drawn.
void TTracer::BuildDrawOrder() {
  const auto bandCount = static_cast<int32_t>(map_.Colors.size());
  std::vector<int64_t> start(bandCount + 1, 0);
  for (int32_t band : map_.Bands)
    if (band >= 0 && band < bandCount) ++start[band + 1];
  for (int32_t b = 0; b < bandCount; ++b) start[b + 1] += start[b];
  map_.DrawOrder.resize(start[bandCount]);
  for (int32_t e = 0; e < ElementCount(); ++e) {
    const int32_t band = map_.Bands[e];
    if (band >= 0 && band < bandCount) map_.DrawOrder[start[band]++] = e;
  }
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

long double LevelToleranceOf(const std::vector<long double>& values) {
  long double magnitude = 0.0L;
  for (long double v : values) magnitude = std::fmax(magnitude, std::fabs(v));
  return kRelativeLevelTolerance * magnitude;
}

}  // namespace

std::vector<long double> FastComputeLevels(const std::vector<long double>& values, int32_t count) {
  if (values.empty()) throw std::invalid_argument("There are no data values to contour");
  long double min = values.front();
  long double max = min;
  for (size_t i = 1; i < values.size(); ++i) {
    const long double v = values[i];
    if (min > v) min = v;
    if (!(max >= v)) max = v;
  }
  std::vector<long double> levels;
  if (count <= 0) return levels;
  platform::FloatErrorScope arithmetic;
  const long double steps = static_cast<long double>(count) + 1.0L;
  levels.reserve(count);
  for (int32_t k = 1; k <= count; ++k) {
    long double level = (max - min) * static_cast<long double>(k) / steps + min;
    arithmetic.Check();
    levels.push_back(level);
  }
  return levels;
}

std::vector<TColor> FastComputeColors(int32_t count) {
  std::vector<TColor> colors;
  if (count < 0) return colors;
  colors.reserve(static_cast<size_t>(count) + 1);
  for (int32_t k = 0; k <= count; ++k) {
    long double share = platform::CheckedDivide(static_cast<long double>(k) * 255.0L,
                                                static_cast<long double>(count));
    auto red = static_cast<uint32_t>(std::llrint(share));
    assert(red <= 255);
    colors.push_back(RGB(red, 0, 255 - red));
  }
  return colors;
}

TContourMap FastTraceContours(const TFastMesh& mesh, const std::vector<long double>& values,
                              const std::vector<long double>& levels,
                              const std::vector<TColor>& colors) {
  assert(mesh.NodesPerElement() == 3);
  assert(values.size() == static_cast<size_t>(mesh.NodeCount()));
  assert(!levels.empty());  // bands are decided against the first and the last level
  platform::HourGlass busy;
  const bool levelsInOrder = std::is_sorted(levels.begin(), levels.end()) &&
                             std::none_of(levels.begin(), levels.end(), [](long double l) { return std::isnan(l); });
  const bool valuesSmall = std::all_of(values.begin(), values.end(),
                                       [](long double v) { return std::fabs(v) < kSafeMagnitude; });

  TContourMap map;
  const std::vector<int32_t>& corners = mesh.Elements();
  map.Elements.resize(mesh.ElementCount());
  for (size_t e = 0; e < map.Elements.size(); ++e)
    map.Elements[e] = {corners[3 * e], corners[3 * e + 1], corners[3 * e + 2]};
  map.Levels = levels;
  map.Colors = colors;
  if (levelsInOrder && valuesSmall) ReserveForTracing(map, values);
  map.Nodes.assign(mesh.Nodes().begin(), mesh.Nodes().end());
  map.Values.assign(values.begin(), values.end());
  platform::ProcessMessages();

  const long double tolerance = LevelToleranceOf(map.Values);

  platform::FloatErrorScope arithmetic;
  TTracer tracer(map, mesh, tolerance, arithmetic);
  tracer.TraceAll(levelsInOrder, valuesSmall);
  tracer.AssignBands(levelsInOrder);
  arithmetic.Check();  // sums of uncut elements and means beyond the float range
  platform::ProcessMessages();
  tracer.BuildDrawOrder();
  return map;
}

TContourMap FastCreateContours(const TFastMesh& mesh, const std::vector<long double>& values,
                               int32_t count) {
  if (count < 0) throw std::invalid_argument("The number of contour levels must not be negative");
  const std::vector<long double> levels = FastComputeLevels(values, count);
  const std::vector<TColor> colors = FastComputeColors(count);
  return FastTraceContours(mesh, values, levels, colors);
}
