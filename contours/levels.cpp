// Levels and the colour ramp on the reference's lists (see level_rules.h).
#include "contours/contours.h"
#include "contours/level_rules.h"

std::unique_ptr<TExtendedList> ComputeLevels(const TExtendedList& values, int32_t count) {
  // Runs before count is looked at, so empty values throw even for count 0.
  const TValueRange range = RangeOfValues(
      values.Count(), [&](int64_t i) { return values.Items(static_cast<int32_t>(i)); });
  auto levels = std::make_unique<TExtendedList>();
  EvenLevels(range, count, [&](long double level) { levels->Add(level); });
  return levels;
}

std::unique_ptr<TColorList> ComputeColors(int32_t count) {
  auto colors = std::make_unique<TColorList>();
  // One colour more than levels: count 2 gives reds 0, 128 (from 127.5) and 255; a negative count
  // gives none.
  for (int32_t k = 0; k <= count; ++k) colors->Add(RampColor(k, count));
  return colors;
}
