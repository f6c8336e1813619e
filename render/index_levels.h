// Index contours: every k-th level drawn thicker (and alone labelled), so
// that a dense set of lines can be counted by eye.
//
// The count starts where a reader expects it. With an interval rule the
// levels are the multiples Base + n x Step, and the index levels are those
// whose n is a multiple of k: with a step of 10 and k = 5, the lines at 0,
// 50, 100, whichever level the data's range begins with. With any other rule
// the first level is an index level, then every k-th after it.
#pragma once

#include <cstdint>
#include <span>

#include "contours/level_choice.h"

// The first index level (0 .. every - 1) among levels made by rule; 0 when
// every is below 2 or the levels are not the rule's multiples.
int32_t FirstIndexLevel(std::span<const long double> levels, int32_t every, const TLevelRule& rule);

// Whether level is an index level; none when every is below 2.
inline bool IsIndexLevel(int32_t level, int32_t every, int32_t first) {
  return every >= 2 && level >= first && (level - first) % every == 0;
}
