// Float-to-integer conversion for pixel positions and font sizes: nearest
// integer, halves to the even neighbour (the default rounding mode), and an
// invalid operation for anything outside the 32-bit signed range instead of
// a wrapped or undefined result.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/float_errors.h"

inline int32_t RoundToInt32(long double value) {
  long double rounded = std::nearbyint(value);  // NaN stays NaN and fails below
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max()))
    platform::RaiseInvalidOp();
  return static_cast<int32_t>(rounded);
}
