#include "render/axis_ticks.h"

#include <cmath>
#include <string>

#include "contours/level_choice.h"
#include "render/label_precision.h"

namespace {

// Largest multiple index tried: keeps k x step digits in range.
constexpr long double kMaxIndex = 0x1p61L;
// A bound equal to a tick but for rounding still gets its tick.
constexpr long double kIndexTolerance = 1.0E-9L;

std::vector<TAxisTick> TicksOnStep(const TDecimal& step, long double low, long double high,
                                   long double length) {
  std::vector<TAxisTick> ticks;
  const long double first = std::ceil(low / step.Value - kIndexTolerance);
  const long double last = std::floor(high / step.Value + kIndexTolerance);
  if (!(std::fabs(first) < kMaxIndex && std::fabs(last) < kMaxIndex)) return ticks;
  const int32_t decimals = StepDecimals(step.Value);
  const TDecimal zero;
  for (auto k = static_cast<int64_t>(first); k <= static_cast<int64_t>(last); ++k) {
    TAxisTick tick;
    tick.Value = MultipleOf(step, zero, k);
    const long double share = (tick.Value / 2 - low / 2) / (high / 2 - low / 2);  // no overflow
    tick.Position = std::fmin(std::fmax(share, 0.0L), 1.0L) * length;
    tick.Label = FormatLevel(tick.Value, decimals);
    ticks.push_back(std::move(tick));
  }
  return ticks;
}

// The fewest decimals (at most 18) that write value as it is.
int32_t DecimalsWritingInFull(long double value) {
  for (int32_t decimals = 0; decimals < 18; ++decimals) {
    const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
    if (std::fabs(std::round(value * scale) / scale - value) <= std::fabs(value) * 1.0E-15L)
      return decimals;
  }
  return 18;
}

bool LabelsKeepApart(const std::vector<TAxisTick>& ticks, long double minGap,
                     const TLabelExtent& extent) {
  for (size_t i = 1; i < ticks.size(); ++i) {
    const long double room = (extent(ticks[i - 1].Label) + extent(ticks[i].Label)) / 2 + minGap;
    if (ticks[i].Position - ticks[i - 1].Position < room) return false;
  }
  return true;
}

}  // namespace

std::vector<TAxisTick> ChooseAxisTicks(long double low, long double high, long double length,
                                       long double minGap, const TLabelExtent& extent) {
  if (!std::isfinite(low) || !std::isfinite(high) || !(high >= low) || !(length > 0.0L) ||
      !std::isfinite(length))
    return {};
  if (low == high) return {{low, length / 2, FormatLevel(low, DecimalsWritingInFull(low))}};
  const long double halfSpan = high / 2 - low / 2;  // no overflow
  // No more ticks than minGap-wide gaps fit: the first step tried is the
  // round step a decade below that.
  const long double most = std::fmax(length / std::fmax(minGap, 1.0L), 1.0L);
  const auto start =
      static_cast<int32_t>(std::floor(std::log10(halfSpan) + std::log10(2 / most))) - 1;
  for (int32_t exponent = start; exponent < start + 40; ++exponent)
    for (int32_t mantissa : {10, 20, 25, 50}) {
      TDecimal step;
      try {
        step = ParseDecimal(std::to_string(mantissa) + "e" + std::to_string(exponent - 1));
      } catch (const ELevelRuleError&) {
        continue;  // a step below the float range
      }
      if (halfSpan / step.Value * 2 > most + 1) continue;
      std::vector<TAxisTick> ticks = TicksOnStep(step, low, high, length);
      if (ticks.size() <= 1 || LabelsKeepApart(ticks, minGap, extent)) return ticks;
    }
  return {};
}
