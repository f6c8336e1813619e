#include "contours/boundary_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// floor(cell) for 0 <= cell < 2^52, as an index. Through a double, since the
// x87 conversion costs a switch of the rounding mode each time; where the
// rounding to double carried the value up onto an integer, one less.
size_t FloorIndex(long double cell) {
  auto index = static_cast<size_t>(static_cast<double>(cell));
  if (static_cast<long double>(index) > cell) --index;
  return index;
}

// A spot's margin from a cell's border, in cells: far beyond the rounding of
// a cell's number, and (see FillGrid) of the ray test at that distance.
constexpr long double kSpotMargin = 1.0L / 1024;
// Cells a triangle's box may span and still be decided from its spots.
constexpr int kSpotCells = 16;

}  // namespace

TBoundaryIndex::TBoundaryIndex(const TBoundary& boundary, bool plain) : plain_(plain) {
  for (const TBoundaryPolygon& polygon : boundary) {
    AddRing(polygon.Outer);
    for (const TRing& hole : polygon.Holes) AddRing(hole);
  }
  low_ = high_ = edges_.empty() ? 0 : edges_[0].lowY;
  for (const TEdge& e : edges_) {
    low_ = std::min(low_, e.lowY);
    high_ = std::max(high_, e.highY);
  }
  const size_t count = plain ? 1 : std::max<size_t>(1, edges_.size() / 4);
  strips_.resize(count);
  for (size_t i = 0; i < edges_.size(); ++i)
    for (size_t s = Strip(edges_[i].lowY); s <= Strip(edges_[i].highY); ++s)
      strips_[s].push_back(i);
  if (!plain && !edges_.empty()) FillGrid();
}

bool TBoundaryIndex::Touches(const TPlanePoint& low, const TPlanePoint& high) const {
  auto meets = [&](const TEdge& e) {
    return e.lowX <= high.X && e.highX >= low.X && e.lowY <= high.Y && e.highY >= low.Y;
  };
  if (plain_) return std::any_of(edges_.begin(), edges_.end(), meets);
  if (side_ == 0 || high.X < gridLow_.X || low.X > gridHigh_.X || high.Y < gridLow_.Y ||
      low.Y > gridHigh_.Y)
    return false;
  const size_t column0 = Cell(low.X, gridLow_.X, scale_.X);
  const size_t column1 = Cell(high.X, gridLow_.X, scale_.X);
  const size_t row0 = Cell(low.Y, gridLow_.Y, scale_.Y);
  const size_t row1 = Cell(high.Y, gridLow_.Y, scale_.Y);
  for (size_t row = row0; row <= row1; ++row)
    for (size_t column = column0; column <= column1; ++column) {
      const size_t c = row * side_ + column;
      for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
        if (meets(edges_[cellEdges_[k]])) return true;
    }
  return false;
}

bool TBoundaryIndex::Inside(const TPlanePoint& p) const {
  if (side_ > 0 && p.X > gridLow_.X && p.X < gridHigh_.X && p.Y > gridLow_.Y && p.Y < gridHigh_.Y) {
    // Well inside a cell no edge reaches: the cell's answer.
    const long double x = (p.X - gridLow_.X) * scale_.X, y = (p.Y - gridLow_.Y) * scale_.Y;
    const auto cells = static_cast<long double>(side_);
    if (x < cells && y < cells) {
      const size_t c0 = FloorIndex(x), r0 = FloorIndex(y);
      const auto column = static_cast<long double>(c0), row = static_cast<long double>(r0);
      constexpr long double kMargin = 1.0E-6L;
      const size_t c = r0 * side_ + c0;
      if (x - column > kMargin && column + 1 - x > kMargin && y - row > kMargin &&
          row + 1 - y > kMargin && cellStart_[c] == cellStart_[c + 1])
        return cellInside_[c] != 0;
    }
  }
  return StripInside(p);
}

bool TBoundaryIndex::StripInside(const TPlanePoint& p) const {
  if (p.Y < low_ || p.Y > high_) return false;
  bool inside = false;
  for (const size_t i : strips_[Strip(p.Y)]) {
    const TPlanePoint& a = edges_[i].a;
    const TPlanePoint& b = edges_[i].b;
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
      inside = !inside;
  }
  return inside;
}

void TBoundaryIndex::AddRing(const TRing& ring) {
  TRing run;
  for (const TPlanePoint& p : ring)
    if (run.empty() || !(run.back() == p)) run.push_back(p);
  while (run.size() > 1 && run.back() == run.front()) run.pop_back();
  for (size_t i = 0; i < run.size(); ++i) {
    const TPlanePoint& a = run[i];
    const TPlanePoint& b = run[(i + 1) % run.size()];
    edges_.push_back(
        {a, b, std::min(a.Y, b.Y), std::max(a.Y, b.Y), std::min(a.X, b.X), std::max(a.X, b.X)});
  }
}

void TBoundaryIndex::FillGrid() {
  gridLow_ = {edges_[0].lowX, edges_[0].lowY};
  gridHigh_ = {edges_[0].highX, edges_[0].highY};
  for (const TEdge& e : edges_) {
    gridLow_ = {std::min(gridLow_.X, e.lowX), std::min(gridLow_.Y, e.lowY)};
    gridHigh_ = {std::max(gridHigh_.X, e.highX), std::max(gridHigh_.Y, e.highY)};
  }
  // About sixteen cells an edge: most cells near the boundary stay empty.
  side_ = std::clamp<size_t>(
      static_cast<size_t>(4 * std::sqrt(static_cast<long double>(edges_.size()))), 1, 2048);
  const auto cells = static_cast<long double>(side_);
  scale_ = {gridHigh_.X > gridLow_.X ? cells / (gridHigh_.X - gridLow_.X) : 0,
            gridHigh_.Y > gridLow_.Y ? cells / (gridHigh_.Y - gridLow_.Y) : 0};
  // Each edge in every cell its box reaches: counted, then filed.
  cellStart_.assign(side_ * side_ + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<uint32_t> next;
    if (pass == 1) {
      for (size_t c = 0; c < side_ * side_; ++c) cellStart_[c + 1] += cellStart_[c];
      cellEdges_.resize(cellStart_.back());
      next.assign(cellStart_.begin(), cellStart_.end() - 1);
    }
    for (size_t i = 0; i < edges_.size(); ++i) {
      const TEdge& e = edges_[i];
      for (size_t row = Cell(e.lowY, gridLow_.Y, scale_.Y);
           row <= Cell(e.highY, gridLow_.Y, scale_.Y); ++row)
        for (size_t column = Cell(e.lowX, gridLow_.X, scale_.X);
             column <= Cell(e.highX, gridLow_.X, scale_.X); ++column) {
          const size_t c = row * side_ + column;
          if (pass == 0)
            ++cellStart_[c + 1];
          else
            cellEdges_[next[c]++] = static_cast<uint32_t>(i);
        }
    }
  }
  // The side of each cell no edge reaches, at its middle.
  cellInside_.assign(side_ * side_, 0);
  for (size_t row = 0; row < side_; ++row)
    for (size_t column = 0; column < side_; ++column) {
      const size_t c = row * side_ + column;
      if (cellStart_[c] != cellStart_[c + 1]) continue;
      const TPlanePoint middle{gridLow_.X + (static_cast<long double>(column) + 0.5L) / scale_.X,
                               gridLow_.Y + (static_cast<long double>(row) + 0.5L) / scale_.Y};
      cellInside_[c] = StripInside(middle) ? 1 : 0;
    }
  // A point inside a block of cells no edge reaches, a margin from the
  // block's border, is at least kSpotMargin cells from every edge: the ray
  // test's rounding, a few units in the last place of the coordinates, must
  // stay far below that, and the cells' numbers must be far from the
  // subnormal range, where the scale would not be finite.
  const long double size = std::max({std::fabs(gridLow_.X), std::fabs(gridLow_.Y),
                                     std::fabs(gridHigh_.X), std::fabs(gridHigh_.Y)});
  const long double least = std::max(size * 0x1p-40L * static_cast<long double>(side_),
                                     std::numeric_limits<long double>::min() * 0x1p80L);
  spots_ = side_ <= 2048 && std::isfinite(size) && std::isfinite(scale_.X) &&
           std::isfinite(scale_.Y) && gridHigh_.X - gridLow_.X > least &&
           gridHigh_.Y - gridLow_.Y > least;
}

int16_t TBoundaryIndex::SpotAlong(long double at, int axis) const {
  if (!spots_) return kUnsure;
  const long double cell = axis == 0 ? (at - gridLow_.X) * scale_.X : (at - gridLow_.Y) * scale_.Y;
  const auto cells = static_cast<long double>(side_);
  if (cell < -kSpotMargin) return -1;
  if (cell > cells + kSpotMargin) return static_cast<int16_t>(side_);
  if (!(cell >= 0 && cell <= cells)) return kUnsure;  // near the grid's side, or not a number
  const size_t index = FloorIndex(cell);
  const auto floor = static_cast<long double>(index);
  if (cell - floor < kSpotMargin || floor + 1 - cell < kSpotMargin) return kUnsure;
  return static_cast<int16_t>(index);
}

TBoundaryIndex::TSpotSide TBoundaryIndex::SideOf(TSpot a, TSpot b, TSpot c) const {
  if (a.Column == kUnsure || a.Row == kUnsure || b.Column == kUnsure || b.Row == kUnsure ||
      c.Column == kUnsure || c.Row == kUnsure)
    return TSpotSide::Unsure;
  const int column0 = std::min({a.Column, b.Column, c.Column});
  const int column1 = std::max({a.Column, b.Column, c.Column});
  const int row0 = std::min({a.Row, b.Row, c.Row});
  const int row1 = std::max({a.Row, b.Row, c.Row});
  const auto side = static_cast<int>(side_);
  // Wholly beyond one side of the grid, so of every edge: outside.
  if (column1 < 0 || row1 < 0 || column0 >= side || row0 >= side) return TSpotSide::Outside;
  if (column0 < 0 || row0 < 0 || column1 >= side || row1 >= side) return TSpotSide::Unsure;
  if ((column1 - column0 + 1) * (row1 - row0 + 1) > kSpotCells) return TSpotSide::Unsure;
  // A block of cells no edge reaches lies wholly on one side: the first cell's.
  for (int row = row0; row <= row1; ++row)
    for (int column = column0; column <= column1; ++column) {
      const size_t cell = static_cast<size_t>(row) * side_ + static_cast<size_t>(column);
      if (cellStart_[cell] != cellStart_[cell + 1]) return TSpotSide::Unsure;
    }
  return cellInside_[static_cast<size_t>(row0) * side_ + static_cast<size_t>(column0)] != 0
             ? TSpotSide::Inside
             : TSpotSide::Outside;
}

size_t TBoundaryIndex::Cell(long double at, long double from, long double scale) const {
  const long double cell = (at - from) * scale;
  if (!(cell > 0)) return 0;
  if (!(cell < static_cast<long double>(side_))) return side_ - 1;
  return FloorIndex(cell);
}

size_t TBoundaryIndex::Strip(long double y) const {
  if (!(high_ > low_) || !(y > low_)) return 0;
  const long double at = (y - low_) / (high_ - low_) * static_cast<long double>(strips_.size());
  if (!(at < static_cast<long double>(strips_.size()))) return strips_.size() - 1;
  return FloorIndex(at);
}
