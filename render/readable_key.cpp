/*
 * Divides a key bar into equal bands and picks the values and rows to label. ReadableKeyMarks
 * settles the ends first, then takes the levels KeyLabelLevels offers and drops those too near an
 * end, placing each with KeyBandEdge.
 */
#include "render/readable_key.h"

#include <cmath>
#include <cstdlib>

#include "render/label_precision.h"

int32_t KeyBandEdge(int32_t top, int32_t bottom, int32_t bands, int32_t k) {
  const long double height = bottom - top;
  // Rows grow downwards, so k counts up from bottom: top 10, bottom 110, 4 bands and k = 1 give
  // 110 - 25 = 85.
  return bottom - static_cast<int32_t>(std::lround(height * k / bands));
}

std::vector<TKeyMark> ReadableKeyMarks(std::span<const long double> levels, long double low,
                                       long double high, int32_t top, int32_t bottom,
                                       int32_t labelHeight, int32_t gap) {
  const int32_t decimals = LevelDecimals(levels);
  const int32_t apart = labelHeight + gap;  // rows between two label centres
  const auto bands = static_cast<int32_t>(levels.size()) + 1;
  // The ends labelled: the top only when its label clears the bottom's.
  const bool lowEnd = std::isfinite(low);
  const bool highEnd = std::isfinite(high) && (!lowEnd || bottom - top >= apart);
  std::vector<int32_t> ends;
  if (lowEnd) ends.push_back(bottom);
  if (highEnd) ends.push_back(top);
  std::vector<TKeyMark> marks;
  if (lowEnd) marks.push_back({bottom, FormatLevel(low, decimals)});
  // The levels the bar has room for, clear of the ends.
  const std::vector<int32_t> chosen = KeyLabelLevels(levels, static_cast<long double>(bottom - top),
                                                     static_cast<long double>(apart), decimals);
  for (int32_t index : chosen) {
    // Level 0 parts band 0 from band 1, hence index + 1.
    const int32_t row = KeyBandEdge(top, bottom, bands, index + 1);
    bool clear = true;
    for (int32_t end : ends) clear = clear && std::abs(row - end) >= apart;
    if (clear) marks.push_back({row, FormatLevel(levels[index], decimals)});
  }
  // The top mark goes last to keep the order from the bottom up.
  if (highEnd) marks.push_back({top, FormatLevel(high, decimals)});
  return marks;
}
