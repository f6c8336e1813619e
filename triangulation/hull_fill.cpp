#include "triangulation/hull_fill.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "triangulation/hull_sweep.h"
#include "triangulation/wide_predicates.h"

namespace {

using TRow = std::array<int32_t, 3>;

int32_t Next(int32_t k) { return (k + 1) % 3; }
int32_t Prev(int32_t k) { return (k + 2) % 3; }

uint64_t DirectedKey(int32_t a, int32_t b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

uint64_t EdgeKey(int32_t a, int32_t b) { return a < b ? DirectedKey(a, b) : DirectedKey(b, a); }

// Sorts keys by their bits from `low` up to `high`, 13 at a time (least
// significant first, each pass stable): a few streaming passes, where a
// comparison sort or a search round each point would wander over memory.
void RadixSort(std::vector<uint64_t>& keys, int low, int high) {
  constexpr int kDigit = 13;
  std::vector<uint64_t> sorted(keys.size());
  for (int shift = low; shift < high; shift += kDigit) {
    std::vector<size_t> start((size_t{1} << kDigit) + 1, 0);
    const uint64_t mask = (uint64_t{1} << kDigit) - 1;
    for (const uint64_t key : keys) ++start[((key >> shift) & mask) + 1];
    for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const uint64_t key : keys) sorted[start[(key >> shift) & mask]++] = key;
    keys.swap(sorted);
  }
}

// The edges of the rows that no other row shares, as their row runs them,
// in order of their ends: each edge's key is its lower end, its higher end
// and a bit for the way round, sorted by the ends.
std::vector<std::pair<int32_t, int32_t>> UnsharedEdges(size_t pointCount,
                                                       const std::vector<TRow>& rows) {
  int bits = 1;
  while (bits < 31 && (size_t{1} << bits) < pointCount) ++bits;
  std::vector<uint64_t> keys;
  keys.reserve(rows.size() * 3);
  for (const TRow& row : rows)
    for (int32_t k = 0; k < 3; ++k) {
      const auto a = static_cast<uint64_t>(row[k]), b = static_cast<uint64_t>(row[Next(k)]);
      keys.push_back(a < b ? (((a << bits) | b) << 1) : (((b << bits) | a) << 1) | 1);
    }
  RadixSort(keys, 1, 2 * bits + 1);
  std::vector<std::pair<int32_t, int32_t>> edges;
  const uint64_t high = (uint64_t{1} << bits) - 1;
  for (size_t i = 0; i < keys.size();) {
    size_t j = i + 1;
    while (j < keys.size() && keys[j] >> 1 == keys[i] >> 1) ++j;
    if (j - i == 1) {
      const auto low = static_cast<int32_t>(keys[i] >> (bits + 1));
      const auto other = static_cast<int32_t>((keys[i] >> 1) & high);
      if (keys[i] & 1)
        edges.emplace_back(other, low);
      else
        edges.emplace_back(low, other);
    }
    i = j;
  }
  return edges;
}

// The points the fill needs: those on the rows' outline (the edges of one
// row only) and those in no row, less earlier copies of points in rows.
// Every corner of a missing triangle is one.
struct TOutline {
  std::vector<std::pair<int32_t, int32_t>> Edges;  // counter-clockwise, the rows on the left
  std::vector<int32_t> Order;                      // the points needed, in sweep order
};

TOutline OutlineOf(const std::vector<TFloatPoint>& points, const std::vector<TRow>& rows) {
  TOutline outline;
  outline.Edges = UnsharedEdges(points.size(), rows);
  std::vector<char> used(points.size(), 0), needed(points.size(), 0);
  for (const TRow& row : rows)
    for (const int32_t p : row) used[p] = 1;
  for (const auto& [a, b] : outline.Edges) needed[a] = needed[b] = 1;
  std::vector<int32_t> among;
  for (size_t p = 0; p < points.size(); ++p)
    if (needed[p] || !used[p]) among.push_back(static_cast<int32_t>(p));
  outline.Order = SweepOrder(points, std::move(among));

  // A point in no row that a row's point repeats is an earlier copy.
  std::vector<TFloatPoint> unused;
  for (const int32_t p : outline.Order)
    if (!used[p]) unused.push_back(points[p]);
  if (unused.empty()) return outline;
  const auto before = [](const TFloatPoint& a, const TFloatPoint& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
  };
  std::sort(unused.begin(), unused.end(), before);
  std::vector<TFloatPoint> copied;
  for (size_t p = 0; p < points.size(); ++p)
    if (used[p] && std::binary_search(unused.begin(), unused.end(), points[p], before))
      copied.push_back(points[p]);
  if (copied.empty()) return outline;
  std::sort(copied.begin(), copied.end(), before);
  std::erase_if(outline.Order, [&](int32_t p) {
    return !used[p] && std::binary_search(copied.begin(), copied.end(), points[p], before);
  });
  return outline;
}

// Marks the sweep's triangles outside the rows: those across an outline
// edge, and all they reach without crossing one (every triangle when there
// are no rows).
std::vector<char> MissingTriangles(const THullSweep& sweep, const TOutline& outline, bool noRows) {
  const std::vector<THullTriangle>& triangles = sweep.Triangles();
  std::vector<char> missing(triangles.size(), noRows ? 1 : 0);
  if (noRows) return missing;
  std::vector<std::pair<uint64_t, int32_t>> byEdge;
  byEdge.reserve(triangles.size() * 3);
  for (size_t t = 0; t < triangles.size(); ++t)
    for (int32_t k = 0; k < 3; ++k)
      byEdge.emplace_back(DirectedKey(triangles[t].Corners[k], triangles[t].Corners[Next(k)]),
                          static_cast<int32_t>(t));
  std::sort(byEdge.begin(), byEdge.end());
  std::vector<uint64_t> walls;
  walls.reserve(outline.Edges.size());
  for (const auto& [a, b] : outline.Edges) walls.push_back(EdgeKey(a, b));
  std::sort(walls.begin(), walls.end());

  std::vector<int32_t> pending;
  for (const auto& [a, b] : outline.Edges) {
    const auto at = std::lower_bound(byEdge.begin(), byEdge.end(),
                                     std::make_pair(DirectedKey(b, a), int32_t{0}));
    if (at == byEdge.end() || at->first != DirectedKey(b, a)) continue;  // a hull edge
    if (!missing[at->second]) pending.push_back(at->second);
    missing[at->second] = 1;
  }
  while (!pending.empty()) {
    const THullTriangle& t = triangles[pending.back()];
    pending.pop_back();
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t other = t.Across[k];
      if (other < 0 || missing[other] ||
          std::binary_search(walls.begin(), walls.end(), EdgeKey(t.Corners[k], t.Corners[Next(k)])))
        continue;
      missing[other] = 1;
      pending.push_back(other);
    }
  }
  return missing;
}

// Where four or more missing triangles' corners lie on one circle the
// diagonals are free; each such polygon is made a fan from its first corner
// in sweep order. A flip to the diagonal at the quadrilateral's first corner
// lowers an edge's first corner, so the flips end, and only the fan has no
// such flip left.
void FanCocircularPolygons(THullSweep& sweep, const std::vector<char>& missing,
                           const std::vector<int32_t>& rank) {
  for (bool flipped = true; flipped;) {
    flipped = false;
    for (size_t t = 0; t < missing.size(); ++t) {
      if (!missing[t]) continue;
      for (int32_t k = 0; k < 3; ++k) {
        const THullTriangle& triangle = sweep.Triangles()[t];
        const int32_t other = triangle.Across[k];
        if (other < 0 || !missing[other]) continue;
        const int32_t a = triangle.Corners[k], b = triangle.Corners[Next(k)];
        const int32_t c = triangle.Corners[Prev(k)], d = sweep.Apex(other, b, a);
        if (std::min(rank[c], rank[d]) > std::min(rank[a], rank[b])) continue;
        if (sweep.InCircle(a, b, c, d) != 0) continue;
        sweep.Flip(static_cast<int32_t>(t), k);
        flipped = true;
      }
    }
  }
}

// A triangle with its lowest-numbered corner first, turning the same way.
TRow LowestFirst(const TRow& row) {
  const int32_t k = row[0] < row[1] ? (row[0] < row[2] ? 0 : 2) : (row[1] < row[2] ? 1 : 2);
  return {row[k], row[Next(k)], row[Prev(k)]};
}

}  // namespace

std::vector<std::array<int32_t, 3>> FillConvexHull(const std::vector<TFloatPoint>& points,
                                                   std::vector<std::array<int32_t, 3>> rows) {
  exact::wide::TChoice choice;
  for (const TFloatPoint& p : points) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return rows;
    choice.See(p);
  }
  // Triangulate only the points on the rows' outline or outside it.
  const TOutline outline = OutlineOf(points, rows);
  THullSweep sweep(points, choice.Wide());
  if (!sweep.Run(outline.Order)) return rows;

  // The outline's edges are Delaunay edges of these points too: put back
  // those a free choice of diagonal left out.
  for (const auto& [a, b] : outline.Edges)
    if (!sweep.Force(a, b)) {
      assert(false && "the given rows are not Delaunay triangles of the points");
      return rows;
    }

  const std::vector<char> missing = MissingTriangles(sweep, outline, rows.empty());
  std::vector<int32_t> rank(points.size(), 0);
  for (size_t i = 0; i < outline.Order.size(); ++i)
    rank[outline.Order[i]] = static_cast<int32_t>(i);
  FanCocircularPolygons(sweep, missing, rank);

  // The triangles added, each lowest corner first, in order.
  std::vector<TRow> added;
  for (size_t t = 0; t < missing.size(); ++t)
    if (missing[t]) added.push_back(LowestFirst(sweep.Triangles()[t].Corners));
  std::sort(added.begin(), added.end());
  rows.insert(rows.end(), added.begin(), added.end());
  return rows;
}
