#include "triangulation/fast_point_guide.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/message_pump.h"
#include "platform/run_jobs.h"
#include "platform/served_arrays.h"

namespace {

constexpr int kAxisBits = 32;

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

using TKeyed = std::pair<uint64_t, int32_t>;  // Hilbert index, point

// How many of the first `count` items of the merge of sorted a and b come
// from a. The items are distinct, so this is the split std::merge makes.
size_t MergeSplit(std::span<const TKeyed> a, std::span<const TKeyed> b, size_t count) {
  size_t low = count > b.size() ? count - b.size() : 0, high = std::min(count, a.size());
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (a[mid] < b[count - mid - 1])  // a[mid] is among the first `count`
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// std::sort's order (the keys are distinct: each holds its point's index),
// but sorted in runs that are then merged pairwise into a second array and
// back. Each merge is cut into parts by MergeSplit, so that the runs and
// every merge are shared out over the threads, and on one thread no step is
// longer than kServedRun items with the window served between steps.
void SortInRuns(std::vector<TKeyed>& keyed, int32_t threads) {
  constexpr size_t kServedRun = 32768;
  const size_t size = keyed.size();
  const platform::TRanges ranges = platform::RangesFor(size, threads);
  const bool alone = ranges.Workers <= 1;  // every job on the calling thread
  const size_t runs =
      alone ? std::max<size_t>(1, (size + kServedRun - 1) / kServedRun) : ranges.Count;
  const auto bound = [size, runs](size_t run) { return size * std::min(run, runs) / runs; };
  const auto served = [alone] {
    if (alone) platform::ProcessMessages();
  };
  platform::RunJobs(runs, ranges.Workers, [&](size_t run) {
    std::sort(keyed.begin() + static_cast<ptrdiff_t>(bound(run)),
              keyed.begin() + static_cast<ptrdiff_t>(bound(run + 1)));
    served();
  });
  if (runs == 1) return;

  std::vector<TKeyed> other;
  platform::ResizeServed(other, size);
  std::vector<TKeyed>*from = &keyed, *to = &other;
  for (size_t width = 1; width < runs; width *= 2) {
    const size_t merges = (runs + 2 * width - 1) / (2 * width);
    const size_t mergeItems = size * 2 * width / runs + 1;
    const size_t parts =
        std::max<size_t>({1, ranges.Count / merges, (mergeItems + kServedRun - 1) / kServedRun});
    platform::RunJobs(merges * parts, ranges.Workers, [&](size_t job) {
      const size_t first = 2 * width * (job / parts), part = job % parts;
      const std::span<const TKeyed> all(*from);
      const auto a = all.subspan(bound(first), bound(first + width) - bound(first));
      const auto b =
          all.subspan(bound(first + width), bound(first + 2 * width) - bound(first + width));
      const size_t begin = (a.size() + b.size()) * part / parts;
      const size_t end = (a.size() + b.size()) * (part + 1) / parts;
      const size_t aBegin = MergeSplit(a, b, begin), aEnd = MergeSplit(a, b, end);
      std::merge(a.begin() + static_cast<ptrdiff_t>(aBegin),
                 a.begin() + static_cast<ptrdiff_t>(aEnd),
                 b.begin() + static_cast<ptrdiff_t>(begin - aBegin),
                 b.begin() + static_cast<ptrdiff_t>(end - aEnd),
                 to->begin() + static_cast<ptrdiff_t>(bound(first) + begin));
      served();
    });
    std::swap(from, to);
  }
  if (from != &keyed) keyed.swap(other);
}

}  // namespace

TFastPointGuide::TFastPointGuide(const std::vector<TFloatPoint>& points, long double MinX,
                                 long double MinY, long double RangeX, long double RangeY,
                                 int32_t threads)
    : inserted_(static_cast<int64_t>(points.size())) {
  // Ties (points in one cell) keep file order.
  std::vector<TKeyed> keyed;
  platform::ResizeServed(keyed, points.size());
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
      rank_[keyed[r].second] = static_cast<int32_t>(r);
      order_[r] = keyed[r].second;
      hint_[r] = -1;
    }
  });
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
