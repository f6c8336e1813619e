#include "triangulation/fast_rank_set.h"

#include <atomic>
#include <bit>
#include <cstddef>

namespace {

constexpr int kWordBits = 64;

int64_t WordOf(int64_t position) { return position / kWordBits; }
int BitOf(int64_t position) { return static_cast<int>(position % kWordBits); }

}  // namespace

TFastRankSet::TFastRankSet(int64_t size) {
  int64_t words = size;
  do {
    words = (words + kWordBits - 1) / kWordBits;
    levels_.emplace_back(static_cast<std::size_t>(words < 1 ? 1 : words), 0);
  } while (words > 1);
}

// Atomic, for the insertion rounds' threads: of two setting bits in one
// empty word, one sees it empty and goes up.
void TFastRankSet::Insert(int64_t rank) {
  for (std::vector<uint64_t>& level : levels_) {
    std::atomic_ref<uint64_t> word(level[WordOf(rank)]);
    const bool hadMembers =
        word.fetch_or(uint64_t{1} << BitOf(rank), std::memory_order_relaxed) != 0;
    if (hadMembers) return;  // the levels above know this word already
    rank = WordOf(rank);
  }
}

int64_t TFastRankSet::Below(int64_t rank) const {
  // Climb until a word holds a member below the position.
  std::size_t level = 0;
  int64_t position = rank;
  for (;;) {
    if (level == levels_.size()) return -1;
    const uint64_t lower =
        levels_[level][WordOf(position)] & ((uint64_t{1} << BitOf(position)) - 1);
    if (lower != 0) {
      position = WordOf(position) * kWordBits + (kWordBits - 1 - std::countl_zero(lower));
      break;
    }
    position = WordOf(position);
    ++level;
  }
  // Descend along the highest set bits.
  while (level-- > 0)
    position = position * kWordBits + (kWordBits - 1 - std::countl_zero(levels_[level][position]));
  return position;
}

int64_t TFastRankSet::Above(int64_t rank) const {
  std::size_t level = 0;
  int64_t position = rank;
  for (;;) {
    if (level == levels_.size()) return -1;
    const int bit = BitOf(position);
    const uint64_t upper =
        bit == kWordBits - 1 ? 0 : levels_[level][WordOf(position)] & (~uint64_t{0} << (bit + 1));
    if (upper != 0) {
      position = WordOf(position) * kWordBits + std::countr_zero(upper);
      break;
    }
    position = WordOf(position);
    ++level;
  }
  while (level-- > 0) position = position * kWordBits + std::countr_zero(levels_[level][position]);
  return position;
}
