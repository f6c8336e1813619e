// The levels that can cut an element, for the fast tracers' buckets.
//
// An element is left alone at level L unless fl(vmin + t) <= L <=
// fl(vmax - t) (the first two rules of trace_rules.h, with their rounded
// sums), so for non-decreasing levels those that can cut it form one range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The first level index from `from` on that can cut an element whose corners
// hold v0, v1 and v2, or -1.
inline int32_t NextCuttingLevel(const std::vector<long double>& levels, int32_t from,
                                long double v0, long double v1, long double v2, long double t) {
  const long double low = std::min({v0, v1, v2}) + t;   // rule 2 leaves every level below this
  const long double high = std::max({v0, v1, v2}) - t;  // rule 1 every level above this
  const auto first = std::lower_bound(levels.begin() + from, levels.end(), low);
  if (first == levels.end() || !(*first <= high)) return -1;
  return static_cast<int32_t>(first - levels.begin());
}
