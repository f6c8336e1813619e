#include "app/files/data_file_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr int64_t kGiB = int64_t{1} << 30;

// A file fits while its text and the numbers of one point per six bytes do:
// n + (n / 6 + 1) * 48 <= memory.
TEST(DataFileLimit, FollowsTheUsableMemory) {
  struct Case {
    int64_t memory;
    int64_t file;
    std::string fault;  // empty: accepted
  } cases[] = {
      // 24 GiB: a little over 2.6 GiB of text.
      {24 * kGiB, int64_t{256} << 20, ""},
      {24 * kGiB, 2863311522, ""},
      {24 * kGiB, 2863311523,
       "too large: 2863311523 bytes (at most 2863311522 with this machine's memory)"},
      // 1 GiB of memory holds less than the former fixed 256 MB.
      {kGiB, 119304636, ""},
      {kGiB, int64_t{256} << 20,
       "too large: 268435456 bytes (at most 119304636 with this machine's memory)"},
      // Exactly one line's worth: "0 0 0\n" and its numbers.
      {54 + 48, 6, ""},
      {54 + 48, 7, "too large: 7 bytes (at most 6 with this machine's memory)"},
      // Too little memory for any point: only an empty file passes.
      {48, 0, ""},
      {10, 1, "too large: 1 bytes (at most 0 with this machine's memory)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataFileSizeFault(c.file, c.memory), c.fault) << c.memory << " " << c.file;
}

// The bound holds for every memory size: the largest file fits, one more
// byte's worth of lines would not.
TEST(DataFileLimit, LargestFileFitsAndNoLargerOne) {
  for (int64_t memory = 0; memory < 4000; memory += 7) {
    const int64_t most = MaxDataFileBytes(memory);
    const auto held = [](int64_t n) { return n + (n / 6 + 1) * 48; };
    if (most > 0) {
      EXPECT_LE(held(most), memory) << memory;
    }
    EXPECT_GT(held(most + kMinBytesPerLine), memory) << memory;
  }
}

TEST(DataFileLimit, GridPointsFollowTheMemoryAboveTheFormerFixedCount) {
  struct Case {
    int64_t memory;
    int64_t points;
  } cases[] = {
      {kGiB, int64_t{1} << 22},          // never fewer than before
      {24 * kGiB, 24 * kGiB / 4 / 100},  // a quarter of the memory, 100 bytes a point
      {int64_t{1} << 50, 2147483646},    // rows are counted in 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(MaxGridPoints(c.memory), c.points) << c.memory;
}

}  // namespace
