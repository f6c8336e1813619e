#include "render/label_precision.h"

#include <algorithm>
#include <cmath>

#include "platform/decimal_separator.h"
#include "render/format_number.h"

namespace {

constexpr int32_t kMaxDecimals = 18;
// Tolerance for a step computed from levels that carry float error.
constexpr long double kStepTolerance = 1.0E-9L;

long double PowerOfTen(int32_t exponent) {
  return std::pow(10.0L, static_cast<long double>(exponent));
}

// Whether step written with decimals digits is step itself, up to the float
// error of a step computed from the levels.
bool WrittenExactly(long double step, int32_t decimals) {
  const long double scale = PowerOfTen(decimals);
  const long double written = std::round(step * scale) / scale;
  return std::fabs(written - step) <= step * kStepTolerance;
}

// How many zeros end value written with decimals digits (all of them for 0).
int32_t TrailingZeros(long double value, int32_t decimals) {
  const long double scaled = std::round(std::fabs(value) * PowerOfTen(decimals));
  if (scaled == 0.0L) return 1000;
  int32_t zeros = 0;
  for (long double rest = scaled; zeros < 40 && std::fmod(rest, 10.0L) == 0.0L; rest /= 10.0L)
    ++zeros;
  return zeros;
}

// 1, 2, 5, 10, 20, 50, ...: the first at or above needed.
int64_t RoundCountAtLeast(long double needed) {
  for (int64_t decade = 1;; decade *= 10)
    for (int64_t factor : {1, 2, 5})
      if (static_cast<long double>(decade * factor) >= needed) return decade * factor;
}

}  // namespace

int32_t StepDecimals(long double step) {
  if (!(step > 0.0L) || !std::isfinite(step)) return 0;
  int32_t decimals = 0;  // where the step's first significant digit falls
  while (decimals < kMaxDecimals && step * PowerOfTen(decimals) < 1.0L - kStepTolerance) ++decimals;
  // A step of a digit and a half (2.5, 0.75) is written in full.
  if (decimals < kMaxDecimals && step * PowerOfTen(decimals) < 10.0L &&
      !WrittenExactly(step, decimals) && WrittenExactly(step, decimals + 1) &&
      std::fmod(std::round(step * PowerOfTen(decimals + 1)), 10.0L) == 5.0L)
    return decimals + 1;
  return decimals;
}

int32_t LevelDecimals(std::span<const long double> levels) {
  long double step = 0.0L;
  for (size_t i = 1; i < levels.size(); ++i) {
    const long double gap = levels[i] - levels[i - 1];
    if (gap > 0.0L && (step == 0.0L || gap < step)) step = gap;
  }
  return StepDecimals(step);
}

std::string FormatLevel(long double value, int32_t decimals) {
  std::string text = FormatNumber(value, ffFixed, kMaxDecimals, decimals);
  if (decimals <= 0 && !text.empty() && text.back() == platform::DecimalSeparator())
    text.pop_back();  // FormatNumber ends a whole number with its separator
  return text;
}

std::vector<int32_t> KeyLabelLevels(std::span<const long double> levels, long double keyHeight,
                                    long double labelHeight, int32_t decimals) {
  std::vector<int32_t> labelled;
  if (levels.empty()) return labelled;
  const auto count = static_cast<int64_t>(levels.size());
  const long double spacing = keyHeight / static_cast<long double>(count + 1);
  const long double height = std::max(labelHeight, kMinKeyLabelHeight);
  const int64_t every =
      spacing > 0.0L ? std::min(RoundCountAtLeast(height / spacing), count) : count;
  int64_t roundest = 0;
  int32_t roundestZeros = TrailingZeros(levels[0], decimals);
  for (int64_t i = 1; i < count; ++i) {
    const int32_t zeros = TrailingZeros(levels[i], decimals);
    if (zeros > roundestZeros) {
      roundest = i;
      roundestZeros = zeros;
    }
  }
  for (int64_t i = roundest % every; i < count; i += every)
    labelled.push_back(static_cast<int32_t>(i));
  return labelled;
}
