#include "contours/boundary_join.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <tuple>
#include <utility>

namespace {

// Corners one piece puts on an edge of another (a slab's split on an element
// edge or on a slab line) would leave cracks where the two meet: a raster
// fill snaps the corner to a pixel, and band outlines do not cancel. So each
// element with a new corner inside one of its edges is cut through it: a
// fan from the opposite corner when one edge carries such corners, else a
// fan from a new node at its middle. Such corners lie only on edges with a
// new node or a corner of a clipped element at one end at least, and are
// new nodes or such corners themselves, found through a grid of cells an
// eighth as wide as the clipped elements.
class TConformer {
 public:
  // What it makes of a part: the elements, their bands, and the middle
  // nodes it added, numbered on from the joined new nodes as if its part
  // came first (the join moves them past the earlier parts' middle nodes).
  struct TConformed {
    std::vector<std::array<int32_t, 3>> Elements;
    std::vector<int32_t> Bands;
    std::vector<TNode> Middles;
    std::vector<long double> MiddleValues;
  };

  // The map's first oldCount nodes and values (in oldNodes, oldValues), then
  // `added` (the parts' new nodes, joined in order).
  TConformer(const std::vector<TNode>& oldNodes, const std::vector<long double>& oldValues,
             size_t oldCount, const std::vector<TNode>& added,
             const std::vector<long double>& values, const std::vector<TCutPart>& parts,
             int32_t threads)
      : oldNodes_(oldNodes),
        oldValues_(oldValues),
        added_(added),
        values_(values),
        oldCount_(static_cast<int32_t>(oldCount)) {
    const size_t count = oldCount + added.size();
    near_.assign(count, false);
    for (const TCutPart& part : parts)
      for (const int32_t n : part.Clipped) near_[n] = true;
    for (size_t n = oldCount; n < count; ++n) near_[n] = true;
    if (added.empty()) return;
    FillGrid(parts);
    FindFiledPlaces(threads);
  }

  // The part's elements, their new nodes moved on by `shift`, each cut
  // through the corners on its edges.
  TConformed Conform(const TCutPart& part, int32_t shift) const {
    TConformed out;
    out.Elements.reserve(part.Elements.size() + part.Elements.size() / 8);
    out.Bands.reserve(out.Elements.capacity());
    TScratch scratch;
    for (size_t e = 0; e < part.Elements.size(); ++e) {
      std::array<int32_t, 3> element = part.Elements[e];
      for (int32_t& n : element)
        if (n >= oldCount_) n += shift;
      Add(element, part.Bands[e], part.AlongEdges[e], out, scratch);
    }
    return out;
  }

 private:
  // What one thread works in.
  struct TScratch {
    std::array<std::vector<int32_t>, 3> on;
    std::vector<std::pair<long double, int32_t>> found;
    std::vector<int32_t> outline;
  };

  const TNode& At(int32_t n) const { return n < oldCount_ ? oldNodes_[n] : added_[n - oldCount_]; }
  long double ValueAt(int32_t n) const {
    return n < oldCount_ ? oldValues_[n] : values_[n - oldCount_];
  }

  void Add(const std::array<int32_t, 3>& element, int32_t band, uint8_t alongEdges, TConformed& out,
           TScratch& scratch) const {
    // An element of the map's own nodes: a corner inside one of its edges is
    // a new node of a clipped element along it, which has a corner at one end
    // at least (not always both: where tracing cut one triangle at a level
    // and left its neighbour whole, the whole one's edge holds the cut one's
    // corner). A piece of a clipped element met its own element's new nodes
    // when it was cut: a neighbour's can lie only inside an edge along the
    // element's own edge, as marked.
    const bool own = element[0] < oldCount_ && element[1] < oldCount_ && element[2] < oldCount_;
    bool any = false;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t u = element[k], v = element[(k + 1) % 3];
      scratch.on[k].clear();
      if (!filed_.empty() &&
          (((alongEdges >> k) & 1U) != 0 || (own && (atFiled_[u] != 0 || atFiled_[v] != 0))))
        CornersOn(u, v, scratch);
      if (!scratch.found.empty()) SortedAlong(scratch, scratch.on[k]);
      any = any || !scratch.on[k].empty();
    }
    if (!any) {
      out.Elements.push_back(element);
      out.Bands.push_back(band);
      return;
    }
    const TNode &a = At(element[0]), &b = At(element[1]), &c = At(element[2]);
    SplitThrough(
        element, IsFlat({a.X, a.Y}, {b.X, b.Y}, {c.X, c.Y}), scratch.on, scratch.outline,
        [&] { return AddMiddle(element, out); }, out.Elements);
    out.Bands.resize(out.Elements.size(), band);
  }

  // A new node amid the element, valued as the mean of its corners.
  int32_t AddMiddle(const std::array<int32_t, 3>& element, TConformed& out) const {
    AppendMiddle(
        element, [&](int32_t n) -> const TNode& { return At(n); },
        [&](int32_t n) { return ValueAt(n); }, out.Middles, out.MiddleValues);
    return static_cast<int32_t>(static_cast<size_t>(oldCount_) + added_.size() +
                                out.Middles.size() - 1);
  }

  // The cell of a coordinate, clamped to the grid.
  static uint32_t CellOf(long double at, long double from, long double scale, uint32_t cells) {
    const long double cell = (at - from) * scale;
    if (!(cell > 0)) return 0;
    if (!(cell < static_cast<long double>(cells))) return cells - 1;
    // Any cell next to the right one would do as well: lookups and filing agree.
    return std::min(cells - 1, static_cast<uint32_t>(static_cast<double>(cell)));
  }

  // Cells an eighth as wide as the clipped elements, so that each holds a few
  // nodes where they crowd along the boundary; a row's nodes are sorted by column.
  void FillGrid(const std::vector<TCutPart>& parts) {
    std::vector<int32_t> filed;
    for (size_t n = 0; n < near_.size(); ++n)
      if (near_[n]) filed.push_back(static_cast<int32_t>(n));
    low_ = high_ = {At(filed[0]).X, At(filed[0]).Y};
    for (const int32_t n : filed) {
      low_ = {std::min(low_.X, At(n).X), std::min(low_.Y, At(n).Y)};
      high_ = {std::max(high_.X, At(n).X), std::max(high_.Y, At(n).Y)};
    }
    // An eighth of the clipped elements' mean width (over a sample of them):
    // the new nodes crowd along the boundary, several to such an element.
    long double width = 0;
    size_t sampled = 0;
    for (const TCutPart& part : parts)
      for (size_t i = 0; i + 2 < part.Clipped.size() && sampled < 4096; i += 3, ++sampled) {
        const TNode &a = At(part.Clipped[i]), &b = At(part.Clipped[i + 1]),
                    &c = At(part.Clipped[i + 2]);
        width += std::max({a.X, b.X, c.X}) - std::min({a.X, b.X, c.X}) + std::max({a.Y, b.Y, c.Y}) -
                 std::min({a.Y, b.Y, c.Y});
      }
    const long double cell = sampled > 0 ? width / (16 * static_cast<long double>(sampled)) : 0;
    // Bounded: rows by the nodes' count (the row index is an array), columns by 32 bits.
    const auto rowLimit = static_cast<uint32_t>(std::min<size_t>(8 * filed.size() + 1, 1U << 20));
    auto cellsOver = [&](long double span, uint32_t limit) -> uint32_t {
      const long double wanted = cell > 0 ? span / cell : 1;
      if (!(wanted >= 1)) return 1;
      return wanted < limit ? static_cast<uint32_t>(wanted) : limit;
    };
    columns_ = cellsOver(high_.X - low_.X, 1U << 31);
    rows_ = cellsOver(high_.Y - low_.Y, rowLimit);
    scale_ = {high_.X > low_.X ? columns_ / (high_.X - low_.X) : 0,
              high_.Y > low_.Y ? rows_ / (high_.Y - low_.Y) : 0};
    // Filed by row, then column.
    filed_.reserve(filed.size());
    for (const int32_t n : filed) {
      const TNode& node = At(n);
      filed_.push_back({{node.X, node.Y},
                        n,
                        CellOf(node.Y, low_.Y, scale_.Y, rows_),
                        CellOf(node.X, low_.X, scale_.X, columns_)});
    }
    std::sort(filed_.begin(), filed_.end(), [](const TFiled& a, const TFiled& b) {
      return std::tie(a.Row, a.Column) < std::tie(b.Row, b.Column);
    });
    rowStart_.assign(static_cast<size_t>(rows_) + 1, 0);
    for (const TFiled& f : filed_) ++rowStart_[f.Row + 1];
    columnOf_.reserve(filed_.size());
    for (const TFiled& f : filed_) columnOf_.push_back(f.Column);
    for (size_t r = 1; r < rowStart_.size(); ++r) rowStart_[r] += rowStart_[r - 1];
  }

  // For each of the map's own nodes, whether a filed node lies at its place
  // (within rounding): a clipped element's corner is one, and so is the copy
  // of it a neighbouring element traced on its own, which differs in the
  // last bits.
  void FindFiledPlaces(int32_t threads) {
    atFiled_.assign(static_cast<size_t>(oldCount_), 0);
    constexpr size_t kJobs = 16;
    const auto count = static_cast<size_t>(oldCount_);
    platform::RunJobs(kJobs, threads, [&](size_t job) {
      for (size_t n = count * job / kJobs; n < count * (job + 1) / kJobs; ++n)
        atFiled_[n] = near_[n] || FiledAt(oldNodes_[n]) ? 1 : 0;
    });
  }

  // visit(filed) for each filed node in the box low .. high, until it says
  // to stop; whether it stopped.
  template <class TVisit>
  bool ForFiledIn(const TPlanePoint& low, const TPlanePoint& high, TVisit&& visit) const {
    const uint32_t c0 = CellOf(low.X, low_.X, scale_.X, columns_);
    const uint32_t c1 = CellOf(high.X, low_.X, scale_.X, columns_);
    const uint32_t r0 = CellOf(low.Y, low_.Y, scale_.Y, rows_);
    const uint32_t r1 = CellOf(high.Y, low_.Y, scale_.Y, rows_);
    for (uint32_t r = r0; r <= r1; ++r) {
      const auto rowEnd = columnOf_.begin() + static_cast<ptrdiff_t>(rowStart_[r + 1]);
      auto at =
          std::lower_bound(columnOf_.begin() + static_cast<ptrdiff_t>(rowStart_[r]), rowEnd, c0);
      for (; at != rowEnd && *at <= c1; ++at) {
        const TFiled& filed = filed_[static_cast<size_t>(at - columnOf_.begin())];
        const TPlanePoint& p = filed.At;
        if (p.X < low.X || p.X > high.X || p.Y < low.Y || p.Y > high.Y) continue;
        if (!visit(filed)) return true;
      }
    }
    return false;
  }

  bool FiledAt(const TNode& node) const {
    const long double reach = (std::fabs(node.X) + std::fabs(node.Y)) * 0x1p-40L;
    return ForFiledIn({node.X - reach, node.Y - reach}, {node.X + reach, node.Y + reach},
                      [](const TFiled&) { return false; });
  }

  // The filed nodes strictly inside segment u-v (within rounding of it),
  // into scratch.found with how far along they are.
  void CornersOn(int32_t u, int32_t v, TScratch& scratch) const {
    const TPlanePoint a{At(u).X, At(u).Y}, b{At(v).X, At(v).Y};
    const TSegmentTest test(a, b);
    if (test.Empty()) return;
    const long double grow = test.Growth();
    ForFiledIn({std::min(a.X, b.X) - grow, std::min(a.Y, b.Y) - grow},
               {std::max(a.X, b.X) + grow, std::max(a.Y, b.Y) + grow}, [&](const TFiled& filed) {
                 long double along = 0;
                 if (filed.Node != u && filed.Node != v && test.Holds(filed.At, along))
                   scratch.found.push_back({along, filed.Node});
                 return true;
               });
  }

  // The found corners from the edge's start on, each place once.
  void SortedAlong(TScratch& scratch, std::vector<int32_t>& on) const {
    std::sort(scratch.found.begin(), scratch.found.end());
    for (const auto& [along, n] : scratch.found)
      if (on.empty() || !(At(on.back()).X == At(n).X && At(on.back()).Y == At(n).Y))
        on.push_back(n);
    scratch.found.clear();
  }

  struct TFiled {
    TPlanePoint At;
    int32_t Node;
    uint32_t Row, Column;
  };

  const std::vector<TNode>& oldNodes_;
  const std::vector<long double>& oldValues_;
  const std::vector<TNode>& added_;
  const std::vector<long double>& values_;
  const int32_t oldCount_;
  std::vector<bool> near_;  // packed: it is read at random
  std::vector<char> atFiled_;
  TPlanePoint low_{0, 0}, high_{0, 0}, scale_{0, 0};
  uint32_t rows_ = 1, columns_ = 1;
  std::vector<TFiled> filed_;       // by row, then column
  std::vector<uint32_t> columnOf_;  // filed_'s columns, packed for the searches
  std::vector<size_t> rowStart_;    // row r's nodes: filed_[rowStart_[r] .. rowStart_[r + 1])
};

}  // namespace

// The parts joined in element order, new nodes numbered as one pass over
// all elements would have numbered them, then drawn by band, then index, as
// every traced map's draw order: counted out. The new nodes are gathered
// first, so that the map's nodes are copied once, into their final place;
// the parts are conformed, and the map's nodes copied, on `threads` threads.
TContourMap JoinParts(const TContourMap& map, const std::vector<TCutPart>& parts, int32_t threads,
                      TContourMap* stores, const std::function<void()>& othersDone) {
  std::vector<TNode> nodes;
  std::vector<long double> values;
  std::vector<int32_t> shifts;  // each part's new nodes move on past the earlier parts'
  for (const TCutPart& part : parts) {
    shifts.push_back(static_cast<int32_t>(nodes.size()));
    nodes.insert(nodes.end(), part.Nodes.begin(), part.Nodes.end());
    values.insert(values.end(), part.Values.begin(), part.Values.end());
  }
  TContourMap cut;
  const size_t oldCount = map.Nodes.size();
  // Room for a few middle nodes, so that they seldom make the copy move.
  const size_t room = oldCount + nodes.size() + nodes.size() / 4 + 64;
  // The map's own stores when it is done with and they have the room.
  assert(stores == nullptr || stores == &map);
  const bool takeOver =
      stores && stores->Nodes.capacity() >= room && stores->Values.capacity() >= room;
  if (takeOver) {
    if (othersDone) othersDone();
    cut.Nodes = std::move(stores->Nodes);
    cut.Values = std::move(stores->Values);
    cut.Nodes.insert(cut.Nodes.end(), nodes.begin(), nodes.end());
    cut.Values.insert(cut.Values.end(), values.begin(), values.end());
  }
  const TConformer conformer(takeOver ? cut.Nodes : map.Nodes, takeOver ? cut.Values : map.Values,
                             oldCount, nodes, values, parts, threads);
  std::vector<TConformer::TConformed> conformed(parts.size());
  // The two copies first: they are the longest jobs.
  platform::RunJobs(parts.size() + 2, threads, [&](size_t job) {
    if (takeOver && job < 2) return;
    if (job == 0) {
      cut.Nodes.reserve(room);
      cut.Nodes = map.Nodes;
      cut.Nodes.insert(cut.Nodes.end(), nodes.begin(), nodes.end());
    } else if (job == 1) {
      cut.Values.reserve(room);
      cut.Values = map.Values;
      cut.Values.insert(cut.Values.end(), values.begin(), values.end());
    } else {
      conformed[job - 2] = conformer.Conform(parts[job - 2], shifts[job - 2]);
    }
  });
  cut.Levels = map.Levels;
  cut.Colors = map.Colors;
  size_t elements = 0;
  for (const auto& part : conformed) elements += part.Elements.size();
  cut.Elements.reserve(elements);
  cut.Bands.reserve(elements);
  const auto firstMiddle = static_cast<int32_t>(cut.Nodes.size());
  for (const auto& part : conformed) {
    const auto shift = static_cast<int32_t>(cut.Nodes.size()) - firstMiddle;
    for (std::array<int32_t, 3> element : part.Elements) {
      for (int32_t& n : element)
        if (n >= firstMiddle) n += shift;
      cut.Elements.push_back(element);
    }
    cut.Bands.insert(cut.Bands.end(), part.Bands.begin(), part.Bands.end());
    cut.Nodes.insert(cut.Nodes.end(), part.Middles.begin(), part.Middles.end());
    cut.Values.insert(cut.Values.end(), part.MiddleValues.begin(), part.MiddleValues.end());
  }
  int32_t bands = 0;
  for (const int32_t band : cut.Bands) bands = std::max(bands, band + 1);
  std::vector<size_t> next(static_cast<size_t>(bands) + 1, 0);
  for (const int32_t band : cut.Bands) ++next[band + 1];
  for (size_t b = 1; b < next.size(); ++b) next[b] += next[b - 1];
  cut.DrawOrder.resize(cut.Elements.size());
  for (size_t i = 0; i < cut.Bands.size(); ++i)
    cut.DrawOrder[next[cut.Bands[i]]++] = static_cast<int32_t>(i);
  return cut;
}
