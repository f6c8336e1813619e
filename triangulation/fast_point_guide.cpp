/*
 * Sorts the points by Hilbert index once, in the constructor, then keeps three arrays in step:
 * rank by point, point by rank, and slot by rank. Insert records a rank and its slot; Hints looks
 * up slots through the neighbouring ranks that are already recorded.
 */
#include "triangulation/fast_point_guide.h"

#include <algorithm>
#include <utility>

#include "platform/message_pump.h"
#include "platform/run_jobs.h"
#include "platform/served_arrays.h"
#include "triangulation/fast_hilbert_index.h"
#include "triangulation/fast_sort_in_runs.h"

namespace {

// The cell of value within [min, min + range], 0 .. 2^32 - 1.
uint32_t Cell(long double value, long double min, long double range) {
  constexpr long double kCells = 0x1p32L;
  const long double scaled = (value - min) / range * kCells;
  // The largest value gives scaled = 2^32, which does not fit in 32 bits, so it is clamped to 2^32
  // - 1 before the cast.
  return scaled >= kCells - 1 ? UINT32_MAX : (scaled > 0 ? static_cast<uint32_t>(scaled) : 0);
}

}  // namespace

TFastPointGuide::TFastPointGuide(const std::vector<TFloatPoint>& points, long double MinX,
                                 long double MinY, long double RangeX, long double RangeY,
                                 int32_t threads)
    : inserted_(static_cast<int64_t>(points.size())) {
  // Ties (points in one cell) keep file order.
  TCurveKeys keyed(points.size());  // left as the memory comes: the pieces write it all
  platform::RunPieces(points.size(), threads, [&](size_t, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i)
      keyed[i] = {HilbertIndex(Cell(points[i].X, MinX, RangeX), Cell(points[i].Y, MinY, RangeY)),
                  static_cast<int32_t>(i)};
  });
  SortInRuns(keyed, threads);
  platform::ResizeServed(rank_, keyed.size());
  platform::ResizeServed(order_, keyed.size());
  hint_.resize(keyed.size());  // left as the memory comes, and filled here
  platform::RunPieces(keyed.size(), threads, [&](size_t, size_t first, size_t end) {
    for (size_t r = first; r < end; ++r) {
      // Each point occurs in one key, so pieces writing rank_ out of order never touch the same
      // element.
      rank_[keyed[r].Point] = static_cast<int32_t>(r);
      order_[r] = keyed[r].Point;
      hint_[r] = -1;
    }
  });
}

void TFastPointGuide::Hints(int32_t i, int32_t (&hints)[3]) const {
  const int64_t below = inserted_.Below(rank_[i]);
  const int64_t above = inserted_.Above(rank_[i]);
  // Until point i - 1 is inserted its entry is still the constructor's -1, which reads as no hint.
  hints[0] = i > 0 ? hint_[rank_[i - 1]] : -1;
  hints[1] = below >= 0 ? hint_[below] : -1;
  hints[2] = above >= 0 ? hint_[above] : -1;
}

void TFastPointGuide::Insert(int32_t i, int32_t slot) {
  inserted_.Insert(rank_[i]);
  hint_[rank_[i]] = slot;
}
