// The level tolerance: how close a node value must lie to a contour level to
// count as on it.
//
// Tracing compares node values with a level and cuts an element only where
// nodes lie beyond the tolerance on both sides. The values of the nodes a cut
// adds equal the level only up to the rounding of the interpolation, a few
// units in the last place of the largest value involved; they must count as
// on the level, or the pieces get cut again into slivers. The tolerance is
// therefore relative: 1e-15 of the largest magnitude among the values. That
// is thousands of times the rounding of an interpolation, and far below any
// difference that data carry at their own scale, so the same data traced at
// any scale (or with any offset) are cut alike. At magnitude 1 it is exactly
// 1e-15. At other magnitudes it decides otherwise than a fixed 1e-15 only
// for a value lying between the two away from a level: at the scales of
// everyday data (hundredths to thousands) that takes values written with
// some 14 to 16 significant digits, while rounding stays far below both.
//
// The levels do not enter: an element is cut only at a level lying beyond
// the tolerance between two of its node values, hence within their range.
#pragma once

#include <cmath>
#include <cstdint>

#include "containers/lists.h"

inline constexpr long double kRelativeLevelTolerance = 1.0E-15L;

// The largest |valueAt(i)|, i in [0, count); 0 for none. NaNs are passed
// over (as std::fmax would), by a quiet comparison instead of a library call.
template <class ValueAt>
long double LargestMagnitude(int64_t count, ValueAt valueAt) {
  long double magnitude = 0.0L;
  for (int64_t i = 0; i < count; ++i) {
    const long double m = std::fabs(valueAt(i));
    if (std::isgreater(m, magnitude)) magnitude = m;
  }
  return magnitude;
}

// kRelativeLevelTolerance times the largest |valueAt(i)|, i in [0, count).
template <class ValueAt>
long double ScaledLevelTolerance(int64_t count, ValueAt valueAt) {
  return kRelativeLevelTolerance * LargestMagnitude(count, valueAt);
}

// kRelativeLevelTolerance times the largest |value| (0 for no values).
long double LevelTolerance(const TExtendedList& values);
