/*
 * Applies the relative tolerance rule to a TExtendedList, reading items by index.
 */
#include "contours/level_tolerance.h"

long double LevelTolerance(const TExtendedList& values) {
  return ScaledLevelTolerance(values.Count(),
                              [&](int64_t i) { return values.Items(static_cast<int32_t>(i)); });
}
