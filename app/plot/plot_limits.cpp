#include "app/plot/plot_limits.h"

#include <algorithm>
#include <string>
#include <vector>

#include "contours/fast_contours.h"
#include "contours/fast_trace_bound.h"
#include "platform/memory_size.h"
#include "platform/processor_count.h"

namespace {

constexpr long double kCap = 1.0E18L;

// The reference's estimate: a level cuts the pieces the earlier ones left
// above it, so a triangle crossed c times ends in at most (c + 1)^2 pieces,
// and every level visits every piece there is.
TContourWork ReferenceWork(const std::vector<std::array<int32_t, 3>>& triangles,
                           const std::vector<long double>& values,
                           const std::vector<long double>& sorted, int64_t count) {
  // Sum of i * i for i = 1 .. n. The sums are kept in 80 bits, which no
  // count can overflow, and capped when stored.
  auto squares = [](long double n) { return n * (n + 1) * (2 * n + 1) / 6; };
  long double pieces = 0, steps = 0;
  int64_t crossingCount = 0;
  for (const std::array<int32_t, 3>& triangle : triangles) {
    long double low = values[triangle[0]], high = low;
    for (int j = 1; j < 3; ++j) {
      const long double v = values[triangle[j]];
      low = std::min(low, v);
      high = std::max(high, v);
    }
    // Levels from low to high, ends included: a level within the tolerance
    // of a corner may still cut.
    const int64_t first = std::lower_bound(sorted.begin(), sorted.end(), low) - sorted.begin();
    const int64_t crossings =
        std::upper_bound(sorted.begin(), sorted.end(), high) - sorted.begin() - first;
    crossingCount += crossings;
    // Before its first level a triangle is one piece, after its last one all of them.
    const long double c = static_cast<long double>(crossings), last = (c + 1) * (c + 1);
    pieces += last;
    steps += static_cast<long double>(first) + squares(c + 1) - 1 +
             static_cast<long double>(count - first - crossings) * last;
  }
  return {crossingCount, static_cast<int64_t>(std::min(pieces, kCap)),
          static_cast<int64_t>(std::min(steps, kCap))};
}

bool LevelsWithinLimits(const std::vector<std::array<int32_t, 3>>& triangles,
                        const std::vector<long double>& values,
                        const std::vector<long double>& levels, TTracing tracing) {
  if (tracing == TTracing::OnlyCutElements) {
    // No element ends in more than 1 + L (L + 1) pieces: when that is within
    // the limit for all of them, there is nothing to count.
    const auto L = static_cast<long double>(levels.size());
    const long double most = static_cast<long double>(triangles.size()) * (1 + L * (L + 1));
    if (most <= static_cast<long double>(MaxFastTracedElements())) return true;
    return FastTraceBound(triangles, values, levels, MaxFastTracedElements(),
                          platform::RunThreads())
               .Elements <= MaxFastTracedElements();
  }
  const TContourWork work = ReferenceWork(triangles, values, levels, std::ssize(levels));
  return work.TracedElements <= kMaxTracedElements && work.TracingSteps <= kMaxTracingSteps;
}

bool WithinLimits(const std::vector<std::array<int32_t, 3>>& triangles,
                  const std::vector<long double>& values, int32_t count, TTracing tracing) {
  return LevelsWithinLimits(triangles, values, FastComputeLevels(values, count), tracing);
}

}  // namespace

int64_t MaxFastTracedElements() {
  return std::max(int64_t{4} << 20, platform::UsableMemoryBytes() / 2 / kBytesPerTracedElement);
}

TContourWork EstimateContourWork(const std::vector<std::array<int32_t, 3>>& triangles,
                                 const std::vector<long double>& values, int32_t count,
                                 TTracing tracing) {
  // The levels both engines compute; they are non-decreasing.
  const std::vector<long double> levels = FastComputeLevels(values, count);
  if (tracing == TTracing::EveryElementPerLevel)
    return ReferenceWork(triangles, values, levels, count);
  const TTraceBound bound =
      FastTraceBound(triangles, values, levels, 1.0E30L, platform::RunThreads());
  return {bound.Crossings, static_cast<int64_t>(std::min(bound.Elements, kCap)), 0};
}

void CheckContourWork(const std::vector<std::array<int32_t, 3>>& triangles,
                      const std::vector<long double>& values, int32_t count, TTracing tracing) {
  if (count < 1 || values.empty()) return;
  if (count > kMaxContourLevels)
    throw EPlotLimitError("Too many contour levels: " + std::to_string(count) + " (at most " +
                          std::to_string(kMaxContourLevels) + ")");
  if (WithinLimits(triangles, values, count, tracing)) return;
  // The largest count that fits, to name in the message: the estimate grows
  // with the count.
  int32_t fitting = 0, tooMany = count;
  while (tooMany - fitting > 1) {
    const int32_t middle = fitting + (tooMany - fitting) / 2;
    (WithinLimits(triangles, values, middle, tracing) ? fitting : tooMany) = middle;
  }
  throw EPlotLimitError("Too many contour levels for this data: " + std::to_string(count) +
                        " (at most " + std::to_string(fitting) + " for these points and values)");
}

void CheckContourLevels(const std::vector<std::array<int32_t, 3>>& triangles,
                        const std::vector<long double>& values,
                        const std::vector<long double>& levels, TTracing tracing) {
  if (levels.empty() || values.empty()) return;
  const std::string count = std::to_string(levels.size());
  if (std::ssize(levels) > kMaxContourLevels)
    throw EPlotLimitError("Too many contour levels: " + count + " (at most " +
                          std::to_string(kMaxContourLevels) + ")");
  // ReferenceWork counts crossings by binary search: it needs sorted levels.
  if (!std::is_sorted(levels.begin(), levels.end()) ||
      LevelsWithinLimits(triangles, values, levels, tracing))
    return;
  throw EPlotLimitError("Too many contour levels for this data: " + count +
                        " levels (the traced map would pass this engine's limits)");
}
