/*
 * Finds the index of the first level whose step count from the base is a multiple of every.
 */
#include "render/index_levels.h"

#include <cmath>

int32_t FirstIndexLevel(std::span<const long double> levels, int32_t every,
                        const TLevelRule& rule) {
  if (every < 2 || levels.empty() || rule.Kind != TLevelRuleKind::Interval) return 0;
  if (!(rule.Step.Value > 0)) return 0;
  // The first level's multiple of the step, counted from the base.
  const long double steps = std::nearbyint((levels.front() - rule.Base.Value) / rule.Step.Value);
  if (!std::isfinite(steps) || std::fabs(steps) > 1.0E15L) return 0;
  const auto n = static_cast<int64_t>(steps);
  // The second modulo keeps the result non-negative: n = 7 and every = 5 give -2, then 3, the
  // level at step 10.
  return static_cast<int32_t>(((-n) % every + every) % every);
}
