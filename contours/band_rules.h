// The band of a traced element, for both tracers: the number of levels at or
// below the mean of its three node values.
//
// The mean is the sum (taken from zero, corner 0 first) times the extended
// value nearest to 1/3, which is not always the sum divided by 3. The band
// is found by a downward scan from the last level, which for levels out of
// order (or NaN) decides as follows and not as a count would; for levels in
// order the fast tracer counts by binary search, which gives the same.
#pragma once

#include <cstdint>

inline constexpr long double kOneThird = 1.0L / 3;

// valueOf(k): the value at corner k (0, 1, 2).
template <class ValueOf>
long double ElementMean(ValueOf valueOf) {
  long double sum = 0.0L;
  for (int32_t k = 0; k < 3; ++k) sum = valueOf(k) + sum;
  return sum * kOneThird;
}

// levelAt(k) for k in [0, levelCount), levelCount > 0.
template <class LevelAt>
int32_t ScanBand(long double mean, int32_t levelCount, LevelAt levelAt) {
  const long double first = levelAt(0);
  const long double last = levelAt(levelCount - 1);
  int32_t band = 0;
  if (mean > last) band = levelCount;
  if (mean >= first && !(mean > last)) {
    band = levelCount;
    while (mean < levelAt(band - 1)) --band;
  }
  return band;
}
