// Ticks for a map's axes: round values, labels written in full, never
// overlapping.
//
// The ticks are the multiples of a round step (1, 2, 2.5 or 5 x 10^n) from
// low to high, the smallest step whose labels, centred on their ticks, leave
// at least minGap pixels between neighbours along the axis. Labels carry the
// decimals the step needs (label_precision.h), in fixed-point notation:
// 734000, 4050000, 0.000002, never 4.05e+06. A tick value is the 80-bit float
// nearest k x step, the value a data file writing it gives.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TAxisTick {
  long double Value = 0.0L;
  long double Position = 0.0L;  // pixels from the low end of the axis, 0 .. length
  std::string Label;
};

// How far a label reaches along the axis, in pixels: its width on a
// horizontal axis, its height on a vertical one.
using TLabelExtent = std::function<long double(const std::string&)>;

// The ticks of an axis from low to high drawn length pixels long. A zero
// range (low == high) gets one tick in the middle; values that are not
// finite, or a length that is not positive, none.
std::vector<TAxisTick> ChooseAxisTicks(long double low, long double high, long double length,
                                       long double minGap, const TLabelExtent& extent);
