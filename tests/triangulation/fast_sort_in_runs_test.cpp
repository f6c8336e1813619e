// SortInRuns gives std::sort's order however the work is cut: one run or
// many, odd run counts (a last run merged with nothing), on one thread with
// the window served between steps or on several with every merge in parts.
#include "triangulation/fast_sort_in_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/message_pump.h"

namespace {

int gPumps = 0;

// Positions from a small range, so that many tie and go by point.
TCurveKeys RandomKeys(std::mt19937_64& random, size_t size) {
  TCurveKeys keys(size);
  std::uniform_int_distribution<uint64_t> position(0, size / 3 + 1);
  for (size_t i = 0; i < size; ++i) keys[i] = {position(random), static_cast<int32_t>(i)};
  return keys;
}

TEST(SortInRuns, GivesTheSortedOrderOnAnyThreads) {
  std::mt19937_64 random(3);
  const platform::MessagePump previous = platform::SetMessagePump([] { ++gPumps; });
  // 0 and 1 item, just under and over one served run, an odd number of
  // runs, and enough for 3 and 7 threads to work (65536 items each).
  for (size_t size : {0, 1, 32767, 32769, 4 * 32768 + 1, 470000}) {
    const TCurveKeys keys = RandomKeys(random, size);
    TCurveKeys expected = keys;
    std::sort(expected.begin(), expected.end());
    for (int32_t threads : {1, 2, 3, 7}) {
      TCurveKeys sorted = keys;
      gPumps = 0;
      SortInRuns(sorted, threads);
      EXPECT_TRUE(sorted == expected) << size << " items on " << threads << " threads";
      // Alone on the calling thread, the window is served as it goes.
      if (threads == 1 && size > 32768) {
        EXPECT_GT(gPumps, 0) << size;
      }
    }
  }
  platform::SetMessagePump(previous);
}

TEST(SortInRuns, MergeSplitFindsWhereEachStretchOfTheMergeStarts) {
  const std::vector<TCurveKey> a = {{1, 0}, {3, 0}, {3, 2}, {8, 0}};
  const std::vector<TCurveKey> b = {{0, 5}, {3, 1}, {9, 9}};
  std::vector<TCurveKey> merged;
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged));
  for (size_t count = 0; count <= merged.size(); ++count) {
    const auto fromA = static_cast<size_t>(std::count_if(
        merged.begin(), merged.begin() + static_cast<ptrdiff_t>(count),
        [&](const TCurveKey& k) { return std::find(a.begin(), a.end(), k) != a.end(); }));
    EXPECT_EQ(MergeSplit(a, b, count), fromA) << count;
  }
  EXPECT_EQ(MergeSplit({}, b, 2), 0u);
  EXPECT_EQ(MergeSplit(a, {}, 3), 3u);
}

}  // namespace
