/*
 * Sorts equal shares of the keys in place, then doubles the width of the sorted runs with each
 * pass between two arrays. Every job works out its own input and output ranges from its number
 * alone, so jobs of one pass share no output and need no locks.
 */
#include "triangulation/fast_sort_in_runs.h"

#include <algorithm>

#include "platform/message_pump.h"
#include "platform/run_jobs.h"

namespace {

constexpr size_t kServedRun = 32768;

}  // namespace

size_t MergeSplit(std::span<const TCurveKey> a, std::span<const TCurveKey> b, size_t count) {
  // These limits keep both indices below in range: at least count - b.size() items must come from
  // a. For a = {1, 4}, b = {2, 3}, count = 2, the search tries 4 < 2, then 1 < 3, and returns 1.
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

void SortInRuns(TCurveKeys& keys, int32_t threads) {
  const size_t size = keys.size();
  const platform::TRanges ranges = platform::RangesFor(size, threads);
  const bool alone = ranges.Workers <= 1;  // every job on the calling thread
  const size_t runs =
      alone ? std::max<size_t>(1, (size + kServedRun - 1) / kServedRun) : ranges.Count;
  // Runs past the last end at size, which leaves a partnerless run an empty b. Ten keys in three
  // runs are cut at 0, 3, 6 and 10.
  const auto bound = [size, runs](size_t run) { return size * std::min(run, runs) / runs; };
  const auto served = [alone] {
    if (alone) platform::ProcessMessages();
  };
  platform::RunJobs(runs, ranges.Workers, [&](size_t run) {
    std::sort(keys.begin() + static_cast<ptrdiff_t>(bound(run)),
              keys.begin() + static_cast<ptrdiff_t>(bound(run + 1)));
    served();
  });
  if (runs == 1) return;

  // Each width merges pairs of runs from one array into the other; a last
  // run without a partner is merged with nothing, that is copied.
  TCurveKeys other(size);  // left as the memory comes: the merges write it all
  TCurveKeys *from = &keys, *to = &other;
  for (size_t width = 1; width < runs; width *= 2) {
    const size_t merges = (runs + 2 * width - 1) / (2 * width);
    const size_t mergeItems = size * 2 * width / runs + 1;
    const size_t parts =
        std::max<size_t>({1, ranges.Count / merges, (mergeItems + kServedRun - 1) / kServedRun});
    platform::RunJobs(merges * parts, ranges.Workers, [&](size_t job) {
      const size_t first = 2 * width * (job / parts), part = job % parts;
      const std::span<const TCurveKey> all(*from);
      const auto a = all.subspan(bound(first), bound(first + width) - bound(first));
      const auto b =
          all.subspan(bound(first + width), bound(first + 2 * width) - bound(first + width));
      // A part's end is computed as the next part's begin, so the parts cover the merge without
      // gap or overlap.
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
    // Jobs read both pointers by reference, so they may change only between passes.
    std::swap(from, to);
  }
  // After an odd number of passes, as with two runs, the sorted keys are in other.
  if (from != &keys) keys.swap(other);
}
