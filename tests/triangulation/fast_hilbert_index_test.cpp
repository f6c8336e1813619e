// The table-driven Hilbert index is the round-by-round curve's, at the
// grid's edges and on random cells; and it is a curve: cells one apart along
// it are neighbours.
#include "triangulation/fast_hilbert_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>

namespace {

// The curve as thirty-two rounds of masks on the whole coordinates.
uint64_t RoundByRound(uint32_t x, uint32_t y) {
  uint64_t index = 0;
  for (int bit = 31; bit >= 0; --bit) {
    const uint32_t rx = (x >> bit) & 1;
    const uint32_t ry = (y >> bit) & 1;
    index = (index << 2) | ((3 * rx) ^ ry);
    const uint32_t mirror = 0u - (rx & (ry ^ 1));
    x ^= mirror;
    y ^= mirror;
    const uint32_t transpose = (x ^ y) & (0u - (ry ^ 1));
    x ^= transpose;
    y ^= transpose;
  }
  return index;
}

TEST(HilbertIndex, IsTheRoundByRoundCurve) {
  std::mt19937_64 random(11);
  for (int trial = 0; trial < 100000; ++trial) {
    const auto x = static_cast<uint32_t>(random()), y = static_cast<uint32_t>(random());
    ASSERT_EQ(HilbertIndex(x, y), RoundByRound(x, y)) << x << ' ' << y;
  }
  for (uint32_t x : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
    for (uint32_t y : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
      EXPECT_EQ(HilbertIndex(x, y), RoundByRound(x, y)) << x << ' ' << y;
}

TEST(HilbertIndex, StepsFromCellToNeighbouringCell) {
  // The 2^32 grid's corner block of 64 x 64 cells is itself the first
  // 4096 positions of the curve when the curve starts there.
  std::map<uint64_t, std::pair<int64_t, int64_t>> cells;
  for (uint32_t x = 0; x < 64; ++x)
    for (uint32_t y = 0; y < 64; ++y) cells[HilbertIndex(x, y)] = {x, y};
  ASSERT_EQ(cells.size(), 4096u);
  EXPECT_EQ(cells.begin()->first, 0u);
  EXPECT_EQ(cells.rbegin()->first, 4095u);
  for (auto at = std::next(cells.begin()); at != cells.end(); ++at) {
    const auto& [x0, y0] = std::prev(at)->second;
    const auto& [x1, y1] = at->second;
    ASSERT_EQ(std::abs(x1 - x0) + std::abs(y1 - y0), 1) << at->first;
  }
}

}  // namespace
