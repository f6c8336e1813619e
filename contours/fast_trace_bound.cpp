#include "contours/fast_trace_bound.h"

#include <algorithm>
#include <cassert>

namespace {

// Positions of values among the levels. The levels a run makes are evenly
// spaced, so the position is guessed from the value and then corrected;
// when the guess is far off (levels of another spacing) a binary search
// finishes.
class TLevelPositions {
 public:
  explicit TLevelPositions(const std::vector<long double>& levels)
      : levels_(levels), count_(static_cast<int64_t>(levels.size())) {
    // No division that could overflow: the bound must raise no float flag.
    if (count_ >= 2 && levels.front() < levels.back() && levels.back() - levels.front() > 0x1p-16000L)
      scale_ = static_cast<long double>(count_ - 1) / (levels.back() - levels.front());
  }

  // The number of levels below v (strictly: at or below v).
  int64_t Below(long double v, bool strictly) const {
    auto before = [&](int64_t i) { return strictly ? levels_[i] < v : levels_[i] <= v; };
    int64_t i = Guess(v);
    constexpr int kSteps = 4;
    for (int step = 0; step < kSteps; ++step) {
      if (i > 0 && !before(i - 1))
        --i;
      else if (i < count_ && before(i))
        ++i;
      else
        return i;
    }
    const auto begin = levels_.begin(), end = levels_.end();
    return (strictly ? std::lower_bound(begin, end, v) : std::upper_bound(begin, end, v)) - begin;
  }

 private:
  int64_t Guess(long double v) const {
    if (scale_ == 0.0L) return 0;
    const long double position = (v - levels_.front()) * scale_ + 1.0L;
    if (!(position > 0.0L)) return 0;
    if (position >= static_cast<long double>(count_)) return count_;
    return static_cast<int64_t>(position);
  }

  const std::vector<long double>& levels_;
  const int64_t count_;
  long double scale_ = 0.0L;
};

}  // namespace

TTraceBound FastTraceBound(std::span<const std::array<int32_t, 3>> elements,
                           const std::vector<long double>& values,
                           const std::vector<long double>& levels, long double stopAbove) {
  assert(std::is_sorted(levels.begin(), levels.end()));
  const TLevelPositions positions(levels);
  TTraceBound bound;
  for (const std::array<int32_t, 3>& element : elements) {
    long double v[3] = {values[element[0]], values[element[1]], values[element[2]]};
    if (v[0] > v[1]) std::swap(v[0], v[1]);
    if (v[1] > v[2]) std::swap(v[1], v[2]);
    if (v[0] > v[1]) std::swap(v[0], v[1]);
    const int64_t fromLow = positions.Below(v[0], true);
    const int64_t toMiddle = positions.Below(v[1], false);
    const int64_t fromMiddle = positions.Below(v[1], true);
    const int64_t toHigh = positions.Below(v[2], false);
    const auto C = static_cast<long double>(toHigh - fromLow);
    const auto A = static_cast<long double>(toMiddle - fromLow);
    const auto R = static_cast<long double>(toHigh - fromMiddle);
    bound.Crossings += toHigh - fromLow;
    bound.Elements += std::min(1 + A * (A + 1) + 2 * R * (A + 1), 1 + C * (C + 1));
    if (bound.Elements > stopAbove) break;
  }
  return bound;
}
