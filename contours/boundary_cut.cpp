#include "contours/boundary_cut.h"

#include "contours/boundary_index.h"
#include "platform/message_pump.h"
#include "platform/run_on_threads.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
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

// Whether a point lies strictly inside segment a-b, within rounding of it,
// and how far along (in units of the segment's squared length).
class TSegmentTest {
 public:
  TSegmentTest(const TPlanePoint& a, const TPlanePoint& b)
      : a_(a), b_(b), dx_(b.X - a.X), dy_(b.Y - a.Y), square_(dx_ * dx_ + dy_ * dy_) {
    // Within rounding of an end, it is that end met again, not a corner.
    end_ = square_ * 0x1p-40L;
  }
  bool Empty() const { return !(square_ > 0); }
  // A point Holds takes lies within 2^-39 of the segment's length of its
  // box: the box, grown far more than that, passes over the rest cheaply.
  long double Growth() const { return (std::fabs(dx_) + std::fabs(dy_)) * 0x1p-30L; }
  bool Holds(const TPlanePoint& p, long double& along) const {
    along = (p.X - a_.X) * dx_ + (p.Y - a_.Y) * dy_;
    return along > end_ && along < square_ - end_ && !(std::fabs(Turn(a_, b_, p)) > end_);
  }

 private:
  TPlanePoint a_, b_;
  long double dx_, dy_, square_, end_;
};

// Element cut through the corners inside its edges (on[k]: those inside the
// edge from corner k, in order from it), turning as it does: a fan from the
// opposite corner when one edge carries corners, else a fan from a middle
// node, which middle() adds and numbers.
template <class TMiddle>
void SplitThrough(const std::array<int32_t, 3>& element,
                  const std::array<std::vector<int32_t>, 3>& on, std::vector<int32_t>& outline,
                  const TMiddle& middle, std::vector<std::array<int32_t, 3>>& out) {
  int32_t edges = 0, carrying = 0;
  for (int32_t k = 0; k < 3; ++k)
    if (!on[k].empty()) {
      ++edges;
      carrying = k;
    }
  if (edges == 1) {
    const int32_t from = element[(carrying + 2) % 3];
    int32_t last = element[carrying];
    for (const int32_t n : on[carrying]) {
      out.push_back({from, last, n});
      last = n;
    }
    out.push_back({from, last, element[(carrying + 1) % 3]});
    return;
  }
  outline.clear();
  for (int32_t k = 0; k < 3; ++k) {
    outline.push_back(element[k]);
    outline.insert(outline.end(), on[k].begin(), on[k].end());
  }
  const int32_t centre = middle();
  for (size_t i = 0; i < outline.size(); ++i)
    out.push_back({centre, outline[i], outline[(i + 1) % outline.size()]});
}

// What one stretch of the map's elements becomes: the elements it keeps or
// adds, and its new nodes, numbered from the old map's count up as if it
// came first (the join moves them past the earlier stretches' new nodes).
struct TCutPart {
  std::vector<std::array<int32_t, 3>> Elements;
  std::vector<int32_t> Bands;
  std::vector<TNode> Nodes;
  std::vector<long double> Values;
  // For each element, its edges (bit k: from corner k) that run along an
  // edge of the clipped element it is a piece of (none for one kept whole).
  std::vector<uint8_t> AlongEdges;
  std::vector<int32_t> Clipped;  // the corners of the elements it clipped
  bool Failed = false;           // raised a floating-point error flag on its thread
};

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
            triangle, on_, outline_, [&] { return AddMiddle(triangle); }, part_.Elements);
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
      const long double dx = b.X - a.X, dy = b.Y - a.Y, square = dx * dx + dy * dy;
      const long double along = (p.X - a.X) * dx + (p.Y - a.Y) * dy;
      const long double turn = dx * (p.Y - a.Y) - dy * (p.X - a.X);
      const long double end = square * 0x1p-40L;
      if (!(std::fabs(turn) > end) && !(along < -end) && !(along > square + end))
        on = static_cast<uint8_t>(on | (1U << k));
    }
    return on;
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
    long double x = 0, y = 0, value = 0;
    for (const int32_t n : triangle) {
      x += At(n).X;
      y += At(n).Y;
      value += n < static_cast<int32_t>(map_.Nodes.size()) ? map_.Values[n]
                                                           : part_.Values[n - map_.Nodes.size()];
    }
    part_.Nodes.push_back(TNode{x / 3, y / 3, 0.0L});
    part_.Values.push_back(value / 3);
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

constexpr int kErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Jobs 0 .. count - 1 on up to `threads` threads, dealt out as threads come
// free, the window kept alive meanwhile; on the calling thread when one. The
// floating-point error flags the jobs raised are raised on the calling
// thread, as if it had done them all.
template <class TJob>
void RunJobs(size_t count, int32_t threads, const TJob& job) {
  const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, count);
  if (workers <= 1) {
    for (size_t j = 0; j < count; ++j) job(j);
    return;
  }
  std::atomic<size_t> next = 0;
  std::atomic<int> raised = 0;
  std::atomic<bool> stop = false;
  platform::RunOnThreads(
      workers, stop,
      [&](size_t) {
        std::feclearexcept(kErrorFlags);
        for (size_t j; !stop && (j = next++) < count;) job(j);
        raised |= std::fetestexcept(kErrorFlags);
      },
      [] { platform::ProcessMessages(); });
  if (raised != 0) std::feraiseexcept(raised);
}

// Corners one piece puts on an edge of another (a slab's split on an element
// edge or on a slab line) would leave cracks where the two meet: a raster
// fill snaps the corner to a pixel, and band outlines do not cancel. So each
// element with a new corner inside one of its edges is cut through it: a
// fan from the opposite corner when one edge carries such corners, else a
// fan from a new node at its middle. Such corners lie only on edges with a
// new node or a corner of a clipped element at one end at least, and are
// new nodes or such corners themselves, found through a grid of cells about
// as wide as the clipped elements.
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

  // The map's nodes, then `added` (the parts' new nodes, joined in order).
  TConformer(const TContourMap& map, const std::vector<TNode>& added,
             const std::vector<long double>& values, const std::vector<TCutPart>& parts,
             int32_t threads)
      : map_(map),
        added_(added),
        values_(values),
        oldCount_(static_cast<int32_t>(map.Nodes.size())) {
    const size_t count = map.Nodes.size() + added.size();
    near_.assign(count, false);
    for (const TCutPart& part : parts)
      for (const int32_t n : part.Clipped) near_[n] = true;
    for (size_t n = map.Nodes.size(); n < count; ++n) near_[n] = true;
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

  const TNode& At(int32_t n) const { return n < oldCount_ ? map_.Nodes[n] : added_[n - oldCount_]; }
  long double ValueAt(int32_t n) const {
    return n < oldCount_ ? map_.Values[n] : values_[n - oldCount_];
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
    SplitThrough(
        element, scratch.on, scratch.outline, [&] { return AddMiddle(element, out); },
        out.Elements);
    out.Bands.resize(out.Elements.size(), band);
  }

  // A new node amid the element, valued as the mean of its corners.
  int32_t AddMiddle(const std::array<int32_t, 3>& element, TConformed& out) const {
    long double x = 0, y = 0, value = 0;
    for (const int32_t n : element) {
      x += At(n).X;
      y += At(n).Y;
      value += ValueAt(n);
    }
    out.Middles.push_back(TNode{x / 3, y / 3, 0.0L});
    out.MiddleValues.push_back(value / 3);
    return static_cast<int32_t>(map_.Nodes.size() + added_.size() + out.Middles.size() - 1);
  }

  // The cell of a coordinate, clamped to the grid.
  static uint32_t CellOf(long double at, long double from, long double scale, uint32_t cells) {
    const long double cell = (at - from) * scale;
    if (!(cell > 0)) return 0;
    if (!(cell < static_cast<long double>(cells))) return cells - 1;
    // Any cell next to the right one would do as well: lookups and filing agree.
    return std::min(cells - 1, static_cast<uint32_t>(static_cast<double>(cell)));
  }

  // Cells about as wide as the clipped elements, so that an edge spans a few
  // and each holds a few nodes; a row's nodes are sorted by column.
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
    RunJobs(kJobs, threads, [&](size_t job) {
      for (size_t n = count * job / kJobs; n < count * (job + 1) / kJobs; ++n)
        atFiled_[n] = near_[n] || FiledAt(map_.Nodes[n]) ? 1 : 0;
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

  const TContourMap& map_;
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

// The parts joined in element order, new nodes numbered as one pass over
// all elements would have numbered them, then drawn by band, then index, as
// every traced map's draw order: counted out. The new nodes are gathered
// first, so that the map's nodes are copied once, into their final place;
// the parts are conformed, and the map's nodes copied, on `threads` threads.
TContourMap JoinParts(const TContourMap& map, const std::vector<TCutPart>& parts, int32_t threads) {
  std::vector<TNode> nodes;
  std::vector<long double> values;
  std::vector<int32_t> shifts;  // each part's new nodes move on past the earlier parts'
  for (const TCutPart& part : parts) {
    shifts.push_back(static_cast<int32_t>(nodes.size()));
    nodes.insert(nodes.end(), part.Nodes.begin(), part.Nodes.end());
    values.insert(values.end(), part.Values.begin(), part.Values.end());
  }
  const TConformer conformer(map, nodes, values, parts, threads);
  std::vector<TConformer::TConformed> conformed(parts.size());
  TContourMap cut;
  // Room for a few middle nodes, so that they seldom make the copy move.
  const size_t room = map.Nodes.size() + nodes.size() + nodes.size() / 4 + 64;
  // The two copies first: they are the longest jobs.
  RunJobs(parts.size() + 2, threads, [&](size_t job) {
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

// Elements ahead whose nodes are fetched early: the nodes lie anywhere in
// memory, and waiting for each in turn would cost more than the cut itself.
constexpr size_t kFetchAhead = 8;

// Elements first .. end - 1 cut into part.
template <class TClip>
void CutRange(const TContourMap& map, const TBoundaryIndex& index, const TClip& clip, size_t first,
              size_t end, TCutPart& part) {
  TCutMap cut(map, part);
  // Room for every element kept: growing by copies would touch fresh memory twice over.
  part.Elements.reserve(end - first);
  part.Bands.reserve(end - first);
  for (size_t e = first; e < end; ++e) {
    if (e + kFetchAhead < end)
      for (const int32_t n : map.Elements[e + kFetchAhead]) {
        __builtin_prefetch(&map.Nodes[n].X);
        __builtin_prefetch(&map.Nodes[n].Y);
      }
    std::array<TPlanePoint, 3> corners;
    for (int32_t k = 0; k < 3; ++k) {
      const TNode& node = map.Nodes[map.Elements[e][k]];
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

// Elements a thread's stretch holds at least: below it, one thread cuts all.
constexpr size_t kElementsPerThread = 65536;
// Stretches a thread: dealt out as threads come free, so a slow one (many
// clipped elements) does not hold up the others.
constexpr size_t kStretchesPerThread = 8;

// The cut, with the questions about the boundary asked of `index` and the
// clipping done by `clip`: in stretches of elements on threads when there
// are many, each cut on its own and the parts joined in order, which gives
// the bits one pass gives. A stretch that raised a floating-point error flag
// makes the whole cut run again on the calling thread, so that the flags
// are raised where the caller looks for them.
template <class TClip>
TContourMap CutMap(const TContourMap& map, const TBoundaryIndex& index, const TClip& clip,
                   int32_t threads) {
  const size_t count = map.Elements.size();
  const size_t workers =
      std::clamp<size_t>(count / kElementsPerThread, 1, static_cast<size_t>(std::max(threads, 1)));
  if (workers > 1) {
    std::vector<TCutPart> parts(workers * kStretchesPerThread);
    std::atomic<size_t> next = 0;
    std::atomic<bool> stop = false;
    platform::RunOnThreads(
        workers, stop,
        [&](size_t) {
          for (size_t p; !stop && (p = next++) < parts.size();) {
            std::feclearexcept(kErrorFlags);
            CutRange(map, index, clip, count * p / parts.size(), count * (p + 1) / parts.size(),
                     parts[p]);
            parts[p].Failed = std::fetestexcept(kErrorFlags) != 0;
          }
        },
        [] { platform::ProcessMessages(); });
    if (std::none_of(parts.begin(), parts.end(), [](const TCutPart& p) { return p.Failed; }))
      return JoinParts(map, parts, threads);
  }
  std::vector<TCutPart> whole(1);
  CutRange(map, index, clip, 0, count, whole[0]);
  return JoinParts(map, whole, 1);
}

}  // namespace

TContourMap CutMapToBoundary(const TContourMap& map, const TBoundary& boundary, int32_t threads) {
  const TBoundaryClipper clipper(boundary);
  return CutMap(
      map, TBoundaryIndex(boundary, false), [&](const TRing& piece) { return clipper.Clip(piece); },
      threads);
}

TContourMap WholeRingCutMapToBoundary(const TContourMap& map, const TBoundary& boundary) {
  return CutMap(
      map, TBoundaryIndex(boundary, true),
      [&](const TRing& piece) { return ClipToBoundary(boundary, piece); }, 1);
}
