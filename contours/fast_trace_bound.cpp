#include "contours/fast_trace_bound.h"

#include <algorithm>
#include <cassert>

#include "platform/message_pump.h"
#include "platform/run_jobs.h"
#include "platform/served_arrays.h"

namespace {

// Elements whose corners are loaded ahead of the one at hand.
constexpr size_t kAhead = 16;

// Positions of values among the levels. The levels a run makes are evenly
// spaced, so the position is guessed from the value and then corrected;
// when the guess is far off (levels of another spacing) a binary search
// finishes.
class TLevelPositions {
 public:
  explicit TLevelPositions(const std::vector<long double>& levels)
      : levels_(levels), count_(static_cast<int64_t>(levels.size())) {
    // No division that could overflow: the bound must raise no float flag.
    if (count_ >= 2 && levels.front() < levels.back() &&
        levels.back() - levels.front() > 0x1p-16000L)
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
    return static_cast<int64_t>(static_cast<double>(position));  // a guess: the quick conversion
  }

  const std::vector<long double>& levels_;
  const int64_t count_;
  long double scale_ = 0.0L;
};

}  // namespace

TTraceBound FastTraceBound(std::span<const std::array<int32_t, 3>> elements,
                           const std::vector<long double>& values,
                           const std::vector<long double>& levels, long double stopAbove,
                           int32_t threads) {
  assert(std::is_sorted(levels.begin(), levels.end()));
  // Each value's place among the levels, found once: the levels below it
  // and those at or below it. Both grow with the value, so an element's
  // lowest, middle and highest corners have the smallest, middle and largest.
  struct TPlace {
    int32_t Below, AtOrBelow;
  };
  std::vector<TPlace> places;
  platform::ResizeServed(places, values.size());
  const TLevelPositions positions(levels);
  platform::RunPieces(values.size(), threads, [&](size_t, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i)
      places[i] = {static_cast<int32_t>(positions.Below(values[i], true)),
                   static_cast<int32_t>(positions.Below(values[i], false))};
  });
  auto middle = [](int32_t a, int32_t b, int32_t c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
  };

  // Each stretch of elements adds up on its own; elements within no level's
  // reach are one piece each.
  struct TPart {
    TTraceBound Bound;
    int64_t Uncut = 0;
  };
  std::vector<TPart> parts(platform::PieceCount(elements.size(), threads));
  platform::RunPieces(elements.size(), threads, [&](size_t piece, size_t first, size_t end) {
    TPart part;  // apart from the others': they share cache lines
    for (size_t e = first; e < end; ++e) {
      // The corners lie anywhere among the places: load those a few elements ahead.
      if (e + kAhead < end)
        for (int32_t node : elements[e + kAhead]) __builtin_prefetch(&places[node]);
      const std::array<int32_t, 3>& element = elements[e];
      const TPlace &p0 = places[element[0]], &p1 = places[element[1]], &p2 = places[element[2]];
      const int32_t fromLow = std::min({p0.Below, p1.Below, p2.Below});
      const int32_t toHigh = std::max({p0.AtOrBelow, p1.AtOrBelow, p2.AtOrBelow});
      if (toHigh == fromLow) {
        ++part.Uncut;
        continue;
      }
      const int32_t toMiddle = middle(p0.AtOrBelow, p1.AtOrBelow, p2.AtOrBelow);
      const int32_t fromMiddle = middle(p0.Below, p1.Below, p2.Below);
      const auto C = static_cast<long double>(toHigh - fromLow);
      const auto A = static_cast<long double>(toMiddle - fromLow);
      const auto R = static_cast<long double>(toHigh - fromMiddle);
      part.Bound.Crossings += toHigh - fromLow;
      part.Bound.Elements += std::min(1 + A * (A + 1) + 2 * R * (A + 1), 1 + C * (C + 1));
      if (part.Bound.Elements > stopAbove) break;
    }
    parts[piece] = part;
  });
  TTraceBound bound;
  for (const TPart& part : parts) {
    bound.Crossings += part.Bound.Crossings;
    bound.Elements += part.Bound.Elements + static_cast<long double>(part.Uncut);
  }
  return bound;
}
