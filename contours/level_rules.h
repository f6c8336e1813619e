// The levels and the colour ramp of a contour map, for both engines: the
// code is written over accessors so that lists and vectors share it, and
// evaluated in the order the results depend on (other parts of the program
// compare against these exact values).
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "containers/lists.h"
#include "platform/float_errors.h"

struct TValueRange {
  long double Min, Max;
};

// valueAt(i) for i in [0, count): the smallest and the largest value, the
// largest by a test that lets a NaN in (as the levels have always been).
template <class ValueAt>
TValueRange RangeOfValues(int64_t count, ValueAt valueAt) {
  if (count == 0) throw std::invalid_argument("There are no data values to contour");
  TValueRange range{valueAt(0), valueAt(0)};
  for (int64_t i = 1; i < count; ++i) {
    const long double v = valueAt(i);
    if (range.Min > v) range.Min = v;
    if (!(range.Max >= v)) range.Max = v;
  }
  return range;
}

// addLevel(level) for each of count levels evenly spaced strictly inside
// range, from the lowest; none for count <= 0.
template <class AddLevel>
void EvenLevels(TValueRange range, int32_t count, AddLevel addLevel) {
  if (count <= 0) return;
  platform::FloatErrorScope arithmetic;
  const long double steps = static_cast<long double>(count) + 1.0L;
  for (int32_t k = 1; k <= count; ++k) {
    const long double level =
        (range.Max - range.Min) * static_cast<long double>(k) / steps + range.Min;
    arithmetic.Check();  // a range beyond the float range must not become a level
    addLevel(level);
  }
}

// The colour of band k of count + 1, from blue (band 0) to red (band count).
// For count 0 the division 0 / 0 raises the invalid operation the caller
// reports.
inline TColor RampColor(int32_t k, int32_t count) {
  const long double share = platform::CheckedDivide(static_cast<long double>(k) * 255.0L,
                                                    static_cast<long double>(count));
  const auto red = static_cast<uint32_t>(std::llrint(share));  // halves go to the even neighbour
  assert(red <= 255);
  return RGB(red, 0, 255 - red);
}
