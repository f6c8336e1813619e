#include "triangulation/fast_point_guide.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kAxisBits = 16;
constexpr uint32_t kAxisCells = uint32_t{1} << kAxisBits;

// The cell of value within [min, min + range], 0 .. kAxisCells - 1.
uint32_t Cell(long double value, long double min, long double range) {
  const long double scaled = (value - min) / range * kAxisCells;
  return scaled >= kAxisCells - 1 ? kAxisCells - 1 : (scaled > 0 ? static_cast<uint32_t>(scaled) : 0);
}

// Position of cell (x, y) along the Hilbert curve that fills the grid.
uint32_t HilbertIndex(uint32_t x, uint32_t y) {
  uint32_t index = 0;
  for (uint32_t s = kAxisCells / 2; s > 0; s /= 2) {
    const uint32_t rx = (x & s) ? 1 : 0;
    const uint32_t ry = (y & s) ? 1 : 0;
    index += s * s * ((3 * rx) ^ ry);
    // Turn the quadrant so that the curve's sub-square starts where it should.
    if (ry == 0) {
      if (rx == 1) {
        x = kAxisCells - 1 - x;
        y = kAxisCells - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return index;
}

}  // namespace

TFastPointGuide::TFastPointGuide(const std::vector<TFloatPoint>& points, long double MinX,
                                 long double MinY, long double RangeX, long double RangeY)
    : rank_(points.size()), order_(points.size()), inserted_(static_cast<int64_t>(points.size())) {
  // Hilbert index in the high half, point index in the low: sorting ranks
  // the points, ties in file order.
  std::vector<uint64_t> keyed(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const uint32_t index = HilbertIndex(Cell(points[i].X, MinX, RangeX), Cell(points[i].Y, MinY, RangeY));
    keyed[i] = (uint64_t{index} << 32) | i;
  }
  std::sort(keyed.begin(), keyed.end());
  for (size_t r = 0; r < keyed.size(); ++r) {
    const auto i = static_cast<int32_t>(keyed[r] & 0xFFFFFFFFu);
    order_[r] = i;
    rank_[i] = static_cast<int32_t>(r);
  }
}

void TFastPointGuide::Neighbours(int32_t i, int32_t& below, int32_t& above) const {
  const int64_t lower = inserted_.Below(rank_[i]);
  const int64_t upper = inserted_.Above(rank_[i]);
  below = lower < 0 ? -1 : order_[lower];
  above = upper < 0 ? -1 : order_[upper];
}
