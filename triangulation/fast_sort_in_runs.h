// SortInRuns: the fast triangulation's sort of its points along the guide's
// curve, shared out over the threads and served on one.
//
// The runs are sorted at once, each on a thread as it comes free, and then
// merged pairwise into a second array and back. Each merge is cut into parts
// by MergeSplit (a binary search for where a stretch of the merged output
// starts in either run), so every merge is shared out too. On one thread no
// step takes more than kServedRun items, and the window is served between
// steps. The keys are distinct (each holds its point), so the result is the
// one order std::sort gives.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "triangulation/fast_huge_pages.h"

// A point's position along the curve, and the point: ties in position go by
// point. Plain values, so that arrays of them are made without a fill.
struct TCurveKey {
  uint64_t Position;
  int32_t Point;
  friend auto operator<=>(const TCurveKey&, const TCurveKey&) = default;
};

using TCurveKeys = std::vector<TCurveKey, THugePageAllocator<TCurveKey>>;

// How many of the first `count` items of the merge of sorted, distinct a and
// b come from a: the split std::merge makes.
size_t MergeSplit(std::span<const TCurveKey> a, std::span<const TCurveKey> b, size_t count);

// keys in increasing order, on up to `threads` threads.
void SortInRuns(TCurveKeys& keys, int32_t threads);
