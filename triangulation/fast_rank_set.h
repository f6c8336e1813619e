// TFastRankSet: a set of ranks 0..size-1 with the nearest member below or
// above any rank, for the fast triangulation's point guide.
//
// A tree of 64-bit words: bit r of level 0 says whether rank r is a member,
// bit w of level k + 1 whether word w of level k has any bit set. Each query
// climbs to the first word with a member on the wanted side and descends
// along the nearest set bits: a handful of word reads for millions of ranks.
#pragma once

#include <cstdint>
#include <vector>

class TFastRankSet {
 public:
  explicit TFastRankSet(int64_t size);

  // Safe on several threads at once; queries wait for a quiet set.
  void Insert(int64_t rank);
  // The largest member below rank, or -1.
  int64_t Below(int64_t rank) const;
  // The smallest member above rank, or -1.
  int64_t Above(int64_t rank) const;
  // Starts loading the word that holds rank.
  void Prefetch(int64_t rank) const { __builtin_prefetch(&levels_[0][rank / 64]); }

 private:
  std::vector<std::vector<uint64_t>> levels_;  // level 0 first; the last has one word
};
