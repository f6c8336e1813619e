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
  // llrint is one x87 store (nearbyint saves and restores the FP environment
  // and costs more than a polygon fill); the pre-check keeps it in range and
  // turns NaN away.
  constexpr long double kLimit = 0x1p62L;
  if (!(value >= -kLimit && value <= kLimit)) platform::RaiseInvalidOp();
  long long rounded = std::llrint(value);
  if (rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max())
    platform::RaiseInvalidOp();
  return static_cast<int32_t>(rounded);
}
