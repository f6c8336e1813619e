// HilbertIndex: the position of a cell along the Hilbert curve that fills a
// 2^32 x 2^32 grid, for the point guide's ranks (fast_point_guide.h).
//
// Bit by bit from the top, the curve reads one bit of x and one of y,
// writes two bits of the index, and then, for the bits below, swaps x and y
// in the lower quadrants, mirroring both first in the lower right one. Mirroring and swapping
// commute and each undoes itself, so what is applied to the bits still to come is one of four
// states: none, swapped, mirrored, both. A table over the state and four bits of each coordinate
// gives eight bits of the index and the next state at once: eight lookups instead of thirty-two
// rounds.
#pragma once

#include <array>
#include <cstdint>

namespace hilbert {

// One bit of the curve at a time on the bits of x and y below `bits`:
// returns the index bits; state (bit 0 swapped, bit 1 mirrored) is what the
// rounds applied, combined with the state it held.
constexpr uint32_t BitByBit(uint32_t x, uint32_t y, int bits, uint32_t& state) {
  uint32_t index = 0;
  for (int bit = bits - 1; bit >= 0; --bit) {
    const uint32_t rx = (x >> bit) & 1;
    const uint32_t ry = (y >> bit) & 1;
    index = (index << 2) | ((3 * rx) ^ ry);
    if (rx == 1 && ry == 0) {
      x = ~x;
      y = ~y;
      state ^= 2;
    }
    if (ry == 0) {
      const uint32_t t = x;
      x = y;
      y = t;
      state ^= 1;
    }
  }
  return index;
}

// By state and the raw four bits of x and y (state << 8 | x << 4 | y): the
// eight index bits, and above them the state for the bits that follow.
constexpr std::array<uint16_t, 1024> MakeTable() {
  std::array<uint16_t, 1024> table{};
  for (uint32_t state = 0; state < 4; ++state)
    for (uint32_t x = 0; x < 16; ++x)
      for (uint32_t y = 0; y < 16; ++y) {
        // The raw bits as the rounds before left them.
        uint32_t tx = (state & 1) ? y : x, ty = (state & 1) ? x : y;
        if (state & 2) {
          tx ^= 15;
          ty ^= 15;
        }
        uint32_t next = state;
        const uint32_t index = BitByBit(tx, ty, 4, next);
        table[state << 8 | x << 4 | y] = static_cast<uint16_t>(next << 8 | index);
      }
  return table;
}

inline constexpr std::array<uint16_t, 1024> kTable = MakeTable();

}  // namespace hilbert

inline uint64_t HilbertIndex(uint32_t x, uint32_t y) {
  uint64_t index = 0;
  uint32_t state = 0;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const uint32_t entry =
        hilbert::kTable[state << 8 | ((x >> shift) & 15) << 4 | ((y >> shift) & 15)];
    index = index << 8 | (entry & 0xFF);
    state = entry >> 8;
  }
  return index;
}
