/*
 * Builds a uniform grid over the nodes once, then answers point queries from a single cell of it.
 * The constructor fixes the bounds and the grid size first, because CellX and CellY read them both
 * while filling the cells and on each later query. Since both uses share that mapping, an element
 * covering a point is listed in the point's cell. ElementAt picks the cell and lets Contains
 * decide; ValueAt then interpolates inside the element found.
 */
#include "app/plot/map_locator.h"

#include <algorithm>
#include <cmath>

namespace {

// Twice the signed area of (a, b, p): positive when p lies left of a -> b.
long double Orientation(const TNode& a, const TNode& b, long double x, long double y) {
  return (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
}

}  // namespace

TMapLocator::TMapLocator(const TContourMap& map) : map_(map) {
  const size_t elements = map.Elements.size();
  // An element absent from the draw order keeps rank -1, so it loses to any ranked element but is
  // still found where it lies alone.
  drawRank_.assign(elements, -1);
  for (size_t k = 0; k < std::min(elements, map.DrawOrder.size()); ++k)
    drawRank_[map.DrawOrder[k]] = static_cast<int32_t>(k);
  // Leaves cellStart_ empty, which ElementAt takes as "no element anywhere".
  if (elements == 0 || map.Nodes.empty()) return;

  minX_ = maxX_ = map.Nodes[0].X;
  minY_ = maxY_ = map.Nodes[0].Y;
  for (const TNode& node : map.Nodes) {
    minX_ = std::min(minX_, node.X);
    maxX_ = std::max(maxX_, node.X);
    minY_ = std::min(minY_, node.Y);
    maxY_ = std::max(maxY_, node.Y);
  }
  // About one cell per element, the cells as square as the box allows.
  const long double width = maxX_ - minX_, height = maxY_ - minY_;
  const long double aspect = width > 0 && height > 0 ? width / height : 1;
  const long double cells = static_cast<long double>(elements);
  // For 200 elements in a box 2 wide and 1 high: sqrt(200 * 2) = 20 columns, then 200 / 20 = 10
  // rows.
  cols_ = static_cast<int32_t>(std::clamp(std::sqrt(cells * aspect), 1.0L, 4096.0L));
  rows_ = static_cast<int32_t>(std::clamp(cells / cols_, 1.0L, 4096.0L));
  if (!(width > 0)) cols_ = 1;
  if (!(height > 0)) rows_ = 1;

  // Each element goes into every cell its bounding box touches: count, then
  // place, so the cells' lists are one array.
  auto forEachCell = [&](size_t e, auto&& visit) {
    const auto& corners = map.Elements[e];
    long double x0 = map.Nodes[corners[0]].X, x1 = x0, y0 = map.Nodes[corners[0]].Y, y1 = y0;
    for (int j = 1; j < 3; ++j) {
      const TNode& node = map.Nodes[corners[j]];
      x0 = std::min(x0, node.X);
      x1 = std::max(x1, node.X);
      y0 = std::min(y0, node.Y);
      y1 = std::max(y1, node.Y);
    }
    for (int32_t row = CellY(y0); row <= CellY(y1); ++row)
      for (int32_t col = CellX(x0); col <= CellX(x1); ++col)
        visit(static_cast<size_t>(row) * cols_ + col);
  };
  // Counts go one slot to the right so that the running sum turns them into starts: counts 2, 0, 3
  // are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
  cellStart_.assign(static_cast<size_t>(cols_) * rows_ + 1, 0);
  for (size_t e = 0; e < elements; ++e)
    forEachCell(e, [&](size_t cell) { ++cellStart_[cell + 1]; });
  for (size_t cell = 1; cell < cellStart_.size(); ++cell) cellStart_[cell] += cellStart_[cell - 1];
  cellItems_.resize(cellStart_.back());
  // The next free slot of each cell; a copy, because cellStart_ must keep the starts for queries.
  std::vector<int64_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t e = 0; e < elements; ++e)
    forEachCell(e, [&](size_t cell) { cellItems_[fill[cell]++] = static_cast<int32_t>(e); });
}

int32_t TMapLocator::CellX(long double x) const {
  if (!(maxX_ > minX_)) return 0;
  // x equal to maxX_ gives cols_, one past the end; the clamp puts it in the last column.
  const long double at = std::floor((x - minX_) / (maxX_ - minX_) * cols_);
  return static_cast<int32_t>(std::clamp(at, 0.0L, static_cast<long double>(cols_ - 1)));
}

int32_t TMapLocator::CellY(long double y) const {
  if (!(maxY_ > minY_)) return 0;
  const long double at = std::floor((y - minY_) / (maxY_ - minY_) * rows_);
  return static_cast<int32_t>(std::clamp(at, 0.0L, static_cast<long double>(rows_ - 1)));
}

bool TMapLocator::Contains(int32_t element, long double x, long double y) const {
  const auto& corners = map_.Elements[element];
  const TNode& a = map_.Nodes[corners[0]];
  const TNode& b = map_.Nodes[corners[1]];
  const TNode& c = map_.Nodes[corners[2]];
  const long double area = Orientation(a, b, c.X, c.Y);
  // Without this, a flat element would accept points along its line, and ValueAt would divide by
  // zero.
  if (area == 0) return false;
  // Inside or on the edges, whichever way round the corners run.
  const long double sign = area > 0 ? 1 : -1;
  return sign * Orientation(a, b, x, y) >= 0 && sign * Orientation(b, c, x, y) >= 0 &&
         sign * Orientation(c, a, x, y) >= 0;
}

int32_t TMapLocator::ElementAt(long double x, long double y) const {
  // The negated test also turns away NaN. Points outside must stop here, as CellX and CellY would
  // clamp them into a border cell.
  if (cellStart_.empty() || !(x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_)) return -1;
  const size_t cell = static_cast<size_t>(CellY(y)) * cols_ + CellX(x);
  int32_t found = -1;
  for (int64_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
    const int32_t element = cellItems_[k];
    // The cheap rank test comes first, sparing Contains for elements that could not win.
    if ((found < 0 || drawRank_[element] > drawRank_[found]) && Contains(element, x, y))
      found = element;
  }
  return found;
}

long double TMapLocator::ValueAt(int32_t element, long double x, long double y) const {
  const auto& corners = map_.Elements[element];
  const TNode& a = map_.Nodes[corners[0]];
  const TNode& b = map_.Nodes[corners[1]];
  const TNode& c = map_.Nodes[corners[2]];
  // Its sign cancels in the divisions, so either corner order works. With corners (0,0), (1,0),
  // (0,1) valued 10, 20, 30, the point (0.25, 0.25) has weights 0.5, 0.25, 0.25 and value 17.5.
  const long double area = Orientation(a, b, c.X, c.Y);
  // Barycentric weights: each corner's share is the area opposite it.
  const long double wa = Orientation(b, c, x, y) / area;
  const long double wb = Orientation(c, a, x, y) / area;
  const long double wc = Orientation(a, b, x, y) / area;
  return wa * map_.Values[corners[0]] + wb * map_.Values[corners[1]] + wc * map_.Values[corners[2]];
}
