#include "contours/level_tolerance.h"

#include <cmath>

long double LevelTolerance(const TExtendedList& values) {
  long double magnitude = 0.0L;
  for (int32_t i = 0; i < values.Count(); ++i) magnitude = std::fmax(magnitude, std::fabs(values.Items(i)));
  return kRelativeLevelTolerance * magnitude;
}
