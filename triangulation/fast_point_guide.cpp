#include "triangulation/fast_point_guide.h"

#include <algorithm>
#include <utility>

#include "platform/message_pump.h"

namespace {

constexpr int kAxisBits = 32;
// Points keyed between two rounds of the window's event handling.
constexpr size_t kPumpInterval = 16384;

// The cell of value within [min, min + range], 0 .. 2^32 - 1.
uint32_t Cell(long double value, long double min, long double range) {
  constexpr long double kCells = 0x1p32L;
  const long double scaled = (value - min) / range * kCells;
  return scaled >= kCells - 1 ? UINT32_MAX : (scaled > 0 ? static_cast<uint32_t>(scaled) : 0);
}

// Position of cell (x, y) along the Hilbert curve that fills the grid; the
// quadrant turns are done with masks, as branches would be unpredictable.
uint64_t HilbertIndex(uint32_t x, uint32_t y) {
  uint64_t index = 0;
  for (int bit = kAxisBits - 1; bit >= 0; --bit) {
    const uint32_t rx = (x >> bit) & 1;
    const uint32_t ry = (y >> bit) & 1;
    index = (index << 2) | ((3 * rx) ^ ry);
    // In the lower quadrants the sub-curve is mirrored (right) and transposed.
    const uint32_t mirror = 0u - (rx & (ry ^ 1));
    x ^= mirror;
    y ^= mirror;
    const uint32_t transpose = (x ^ y) & (0u - (ry ^ 1));
    x ^= transpose;
    y ^= transpose;
  }
  return index;
}

// std::sort's order (the keys are distinct: each holds its point's index),
// but sorted in runs that are then merged pairwise, with the window served
// after each run and each merge.
void SortServingTheWindow(std::vector<std::pair<uint64_t, int32_t>>& keyed) {
  constexpr size_t kRun = 32768;
  const auto at = [&keyed](size_t i) {
    return keyed.begin() + static_cast<ptrdiff_t>(std::min(i, keyed.size()));
  };
  for (size_t start = 0; start < keyed.size(); start += kRun) {
    std::sort(at(start), at(start + kRun));
    platform::ProcessMessages();
  }
  for (size_t width = kRun; width < keyed.size(); width *= 2)
    for (size_t start = 0; start + width < keyed.size(); start += 2 * width) {
      std::inplace_merge(at(start), at(start + width), at(start + 2 * width));
      platform::ProcessMessages();
    }
}

}  // namespace

TFastPointGuide::TFastPointGuide(const std::vector<TFloatPoint>& points, long double MinX,
                                 long double MinY, long double RangeX, long double RangeY)
    : rank_(points.size()),
      hint_(points.size(), -1),
      inserted_(static_cast<int64_t>(points.size())) {
  // Ties (points in one cell) keep file order.
  std::vector<std::pair<uint64_t, int32_t>> keyed(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (i % kPumpInterval == 0) platform::ProcessMessages();
    keyed[i] = {HilbertIndex(Cell(points[i].X, MinX, RangeX), Cell(points[i].Y, MinY, RangeY)),
                static_cast<int32_t>(i)};
  }
  SortServingTheWindow(keyed);
  for (size_t r = 0; r < keyed.size(); ++r) rank_[keyed[r].second] = static_cast<int32_t>(r);
}

void TFastPointGuide::Hints(int32_t i, int32_t (&hints)[3]) const {
  const int64_t below = inserted_.Below(rank_[i]);
  const int64_t above = inserted_.Above(rank_[i]);
  hints[0] = i > 0 ? hint_[rank_[i - 1]] : -1;
  hints[1] = below >= 0 ? hint_[below] : -1;
  hints[2] = above >= 0 ? hint_[above] : -1;
}

void TFastPointGuide::Insert(int32_t i, int32_t slot) {
  inserted_.Insert(rank_[i]);
  hint_[rank_[i]] = slot;
}
