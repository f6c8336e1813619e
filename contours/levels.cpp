// Levels and the colour ramp, evaluated in the order the results depend on:
// other parts of the program compare against these exact values.
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "contours/contours.h"
#include "platform/float_errors.h"

std::unique_ptr<TExtendedList> ComputeLevels(const TExtendedList& values, int32_t count) {
  if (values.Count() == 0) throw std::invalid_argument("There are no data values to contour");
  long double min = values.First();
  long double max = min;
  for (int32_t i = 1; i < values.Count(); ++i) {
    long double v = values.Items(i);
    if (min > v) min = v;
    if (!(max >= v)) max = v;
  }
  auto levels = std::make_unique<TExtendedList>();
  if (count <= 0) return levels;
  platform::FloatErrorScope arithmetic;
  const long double steps = static_cast<long double>(count) + 1.0L;
  for (int32_t k = 1; k <= count; ++k) {
    long double level = (max - min) * static_cast<long double>(k) / steps + min;
    arithmetic.Check();  // a range beyond the float range must not become a level
    levels->Add(level);
  }
  return levels;
}

std::unique_ptr<TColorList> ComputeColors(int32_t count) {
  auto colors = std::make_unique<TColorList>();
  if (count < 0) return colors;
  for (int32_t k = 0; k <= count; ++k) {
    // 0 / 0 for no levels raises the invalid operation the caller reports.
    long double share = platform::CheckedDivide(static_cast<long double>(k) * 255.0L,
                                                static_cast<long double>(count));
    auto red = static_cast<uint32_t>(std::llrint(share));  // halves go to the even neighbour
    assert(red <= 255);
    colors->Add(RGB(red, 0, 255 - red));
  }
  return colors;
}
