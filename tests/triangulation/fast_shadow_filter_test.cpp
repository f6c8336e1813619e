// The shadow filters decide only what the exact predicates would, although
// their points are rounded to double: near ties and near lines across the
// range they serve, points a long double ulp apart (the same shadow), and
// ties that exist only in the shadows.
#include "triangulation/fast_shadow_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

#include "triangulation/exact_predicates.h"

#include "tests/support/point_layouts.h"

namespace {

using test_support::Points;
using test_support::Random;
using test_support::Uniform;

TShadowPoint ShadowOf(const TFloatPoint& p) {
  return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

// The slack for exactly these points: their largest magnitude bounds them.
double SlackFor(std::initializer_list<TFloatPoint> points) {
  long double largest = 0.0L;
  for (const TFloatPoint& p : points) largest = std::max({largest, std::fabs(p.X), std::fabs(p.Y)});
  return shadow::DifferenceSlack(largest);
}

int ShadowInCircle(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
                   const TFloatPoint& d) {
  return shadow::InCircle(ShadowOf(a), ShadowOf(b), ShadowOf(c), ShadowOf(d),
                          SlackFor({a, b, c, d}));
}

int ShadowOrient(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) {
  return shadow::Orient(ShadowOf(a), ShadowOf(b), ShadowOf(c), SlackFor({a, b, c}));
}

bool Served(const TFloatPoint& p) {
  for (long double v : {p.X, p.Y})
    if (v != 0.0L && (std::ilogb(v) < -170 || std::ilogb(v) >= 238)) return false;
  return true;
}

TEST(ShadowFilter, DecidesOnlyAsTheExactPredicatesDo) {
  Random random(23);
  std::uniform_real_distribution<long double> unit(-1.0L, 1.0L);
  std::uniform_int_distribution<int> ulps(-2048, 2048);  // up to a double ulp and more
  std::uniform_real_distribution<long double> digits(4.0L, 19.0L);
  long double off = 0.0L;  // this trial's displacement, relative to the radius
  auto nudged = [&](long double v) {
    for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) v = std::nextafter(v, n * HUGE_VALL);
    return v;
  };
  int wrong = 0, decided = 0, trials = 0;
  for (long double scale : {0x1p-150L, 1.0E-10L, 1.0L, 1000.0L, 1.0E30L, 0x1p230L})
    for (long double offset : {0.0L, 1.0E7L, 0x1p40L})
      for (int trial = 0; trial < 300; ++trial) {
        // Corners on a circle, a fourth point near it and one near a chord,
        // off by 10^-4 to 10^-19 of the radius, and all nudged by up to a few
        // thousand long double ulps: some cases clear the bound, some do not.
        const long double cx = offset + scale * unit(random), cy = offset + scale * unit(random);
        const long double r = scale * (0.5L + std::fabs(unit(random)));
        off = unit(random) * std::pow(10.0L, -digits(random));
        auto onCircle = [&](long double angle, long double out = 0.0L) {
          return TFloatPoint{nudged(cx + r * (1 + out) * std::cos(angle)),
                             nudged(cy + r * (1 + out) * std::sin(angle))};
        };
        const long double t = 6.0L * std::fabs(unit(random));
        const TFloatPoint a = onCircle(t), b = onCircle(t + 2), c = onCircle(t + 4),
                          d = onCircle(t + 1, off);
        const TFloatPoint onChord{nudged((a.X + b.X) / 2 + off * r), nudged((a.Y + b.Y) / 2)};
        if (!Served(a) || !Served(b) || !Served(c) || !Served(d) || !Served(onChord)) continue;
        ++trials;
        const int inCircle = ShadowInCircle(a, b, c, d);
        const int onLine = ShadowOrient(a, b, onChord);
        const int turn = ShadowOrient(a, b, c);
        wrong += inCircle != 0 && inCircle != exact::InCircle(a, b, c, d);
        wrong += onLine != 0 && onLine != exact::Orient2D(a, b, onChord);
        wrong += turn != 0 && turn != exact::Orient2D(a, b, c);
        decided += (inCircle != 0) + (onLine != 0);
      }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(trials, 4000);
  // Both sides of the bound are reached.
  EXPECT_GT(decided, trials / 4);
  EXPECT_LT(decided, 2 * trials - trials / 4);
}

// Exactly cocircular and collinear in double, off by a long double ulp: the
// shadows tie, the points do not, and the filters must not guess.
TEST(ShadowFilter, LeavesATieOfTheShadowsAlone) {
  for (long double offset : {0.0L, 1.0E6L, 0x1p52L}) {
    const TFloatPoint a{offset + 5, offset}, b{offset, offset + 5}, c{offset - 5, offset};
    const TFloatPoint d{offset + 3, std::nextafter(offset - 4, HUGE_VALL)};
    const TFloatPoint onLine{std::nextafter(offset + 2.5L, HUGE_VALL), offset + 2.5L};
    ASSERT_EQ(ShadowOf(d).Y, static_cast<double>(offset - 4)) << offset;
    ASSERT_NE(exact::InCircle(a, b, c, d), 0) << offset;
    ASSERT_NE(exact::Orient2D(a, b, onLine), 0) << offset;
    EXPECT_EQ(ShadowInCircle(a, b, c, d), 0) << offset;
    EXPECT_EQ(ShadowOrient(a, b, onLine), 0) << offset;
  }
}

// Ordinary points are decided: the filters are not there for show.
TEST(ShadowFilter, DecidesOrdinaryCases) {
  Random random(29);
  const Points points = Uniform(random, 4000, 1000.0L, 5.0E5L, 4.0E6L);
  int decided = 0, tests = 0;
  for (size_t i = 0; i + 3 < points.size(); i += 4) {
    const TFloatPoint &a = points[i], &b = points[i + 1], &c = points[i + 2], &d = points[i + 3];
    const bool counterClockwise = exact::Orient2D(a, b, c) > 0;
    decided += ShadowInCircle(counterClockwise ? a : b, counterClockwise ? b : a, c, d) != 0;
    decided += ShadowOrient(a, b, c) != 0;
    tests += 2;
  }
  EXPECT_EQ(decided, tests);
}

}  // namespace
