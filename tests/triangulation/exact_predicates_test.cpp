#include "triangulation/exact_predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "exact_reference.h"
#include "triangulation/float_expansion.h"
#include "triangulation/wide_predicates.h"

namespace {

TFloatPoint Pt(long double x, long double y) { return {x, y}; }

TFloatPoint Shifted(TFloatPoint p, TFloatPoint by) { return {p.X + by.X, p.Y + by.Y}; }

// Offsets under which small integer coordinates stay exact.
const std::vector<TFloatPoint> kOffsets = {
    {0.0L, 0.0L}, {500000.0L, 5000000.0L}, {1.0E7L, -1.0E7L}, {0x1p40L, 0x1p41L}};

TEST(FloatExpansion, ErrorFreeTransformationsAreExact) {
  // 1 + 2^-70 and (1 + 2^-40)^2 do not fit 64 bits; head and tail hold them.
  const exact::TwoTerms sum = exact::TwoSum(1.0L, 0x1p-70L);
  EXPECT_EQ(sum.Head, 1.0L);
  EXPECT_EQ(sum.Tail, 0x1p-70L);
  const exact::TwoTerms product = exact::TwoProduct(1.0L + 0x1p-40L, 1.0L + 0x1p-40L);
  EXPECT_EQ(product.Head, 1.0L + 0x1p-39L);
  EXPECT_EQ(product.Tail, 0x1p-80L);
  const exact::Expansion difference = exact::Difference(0x1p64L, -1.0L);
  ASSERT_EQ(difference.size(), 2u);
  EXPECT_EQ(difference[0], 1.0L);
  EXPECT_EQ(difference[1], 0x1p64L);
  EXPECT_EQ(exact::Sign(exact::Subtract(difference, difference)), 0);
}

TEST(ExactPredicates, OrientationOfSimpleTriangles) {
  struct Case {
    TFloatPoint a, b, c;
    int expected;
  };
  const Case cases[] = {
      {Pt(0, 0), Pt(1, 0), Pt(0, 1), 1}, {Pt(0, 0), Pt(0, 1), Pt(1, 0), -1},
      {Pt(0, 0), Pt(1, 1), Pt(3, 3), 0}, {Pt(2, 2), Pt(2, 2), Pt(5, 1), 0},
      {Pt(0, 0), Pt(1, 0), Pt(2, 0), 0},
  };
  for (const TFloatPoint& offset : kOffsets)
    for (const Case& c : cases)
      EXPECT_EQ(exact::Orient2D(Shifted(c.a, offset), Shifted(c.b, offset), Shifted(c.c, offset)),
                c.expected)
          << "offset " << static_cast<double>(offset.X);
}

TEST(ExactPredicates, InCircleOfLatticePointsOnACircleOfRadius65) {
  // (16, 63), (33, 56), (63, 16), (-65, 0) and (0, -65) lie on x^2 + y^2 = 65^2.
  const TFloatPoint a = Pt(63, 16), b = Pt(-16, 63), c = Pt(-65, 0);
  struct Case {
    TFloatPoint d;
    int expected;
  };
  const Case cases[] = {
      {Pt(33, 56), 0}, {Pt(0, -65), 0},  {Pt(16, -63), 0}, {Pt(0, 0), 1},
      {Pt(33, 55), 1}, {Pt(33, 57), -1}, {Pt(64, 16), -1}, {Pt(1000, 0), -1},
  };
  for (const TFloatPoint& offset : kOffsets)
    for (const Case& k : cases)
      EXPECT_EQ(exact::InCircle(Shifted(a, offset), Shifted(b, offset), Shifted(c, offset),
                                Shifted(k.d, offset)),
                k.expected)
          << "d (" << static_cast<double>(k.d.X) << ", " << static_cast<double>(k.d.Y)
          << ") offset " << static_cast<double>(offset.X);
}

TEST(ExactPredicates, InCircleSignFlipsWithOrientation) {
  const TFloatPoint a = Pt(0, 0), b = Pt(4, 0), c = Pt(0, 3);
  EXPECT_EQ(exact::InCircle(a, b, c, Pt(1, 1)), 1);
  EXPECT_EQ(exact::InCircle(a, c, b, Pt(1, 1)), -1);
  EXPECT_EQ(exact::InCircle(a, c, b, Pt(4, 3)), 0);
}

TEST(ExactPredicates, CoincidingCornersGiveZeroForEveryPoint) {
  const TFloatPoint same = Pt(0, 13.5L);
  for (const TFloatPoint& d : {Pt(0, 0), Pt(7, -2), Pt(0, 13.5L)}) {
    EXPECT_EQ(exact::InCircle(same, same, Pt(0, -4.5L), d), 0);
    EXPECT_EQ(exact::InCircle(Pt(5.5L, 2), same, same, d), 0);
  }
  EXPECT_EQ(exact::InCircle(same, same, same, same), 0);
}

// Points one unit in the last place off a tie, with inexact differences and
// huge offsets: the sign must follow the exact value, which the fast
// evaluation alone cannot see.
TEST(ExactPredicates, NearTiesAgreeWithBigIntegerReference) {
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
  const long double scales[] = {1.0E-6L, 1.0L, 1000.0L, 1.0E7L};
  const TFloatPoint offsets[] = {{0.0L, 0.0L}, {500000.0L, 5000000.0L}, {-3.0E7L, 1.0E-9L}};
  int inside = 0, outside = 0;
  for (long double scale : scales)
    for (const TFloatPoint& offset : offsets)
      for (int trial = 0; trial < 60; ++trial) {
        auto onCircle = [&] {
          const long double t = angle(random);
          return TFloatPoint{offset.X + scale * std::cos(t), offset.Y + scale * std::sin(t)};
        };
        TFloatPoint a = onCircle(), b = onCircle(), c = onCircle(), d = onCircle();
        if (reference::Orient2D(a, b, c) < 0) std::swap(b, c);
        for (int nudge = -2; nudge <= 2; ++nudge) {
          TFloatPoint e = d;
          for (int i = 0; i < std::abs(nudge); ++i)
            e.X = std::nextafter(e.X, nudge > 0 ? HUGE_VALL : -HUGE_VALL);
          const int expected = reference::InCircle(a, b, c, e);
          ASSERT_EQ(exact::InCircle(a, b, c, e), expected)
              << "scale " << static_cast<double>(scale) << " trial " << trial;
          inside += expected > 0;
          outside += expected < 0;
        }
        // Collinear near-ties: c on the segment from a to b, then nudged.
        TFloatPoint m{a.X + (b.X - a.X) * 0.375L, a.Y + (b.Y - a.Y) * 0.375L};
        for (int nudge = -1; nudge <= 1; ++nudge) {
          TFloatPoint e = m;
          if (nudge != 0) e.Y = std::nextafter(e.Y, nudge > 0 ? HUGE_VALL : -HUGE_VALL);
          ASSERT_EQ(exact::Orient2D(a, b, e), reference::Orient2D(a, b, e));
        }
      }
  // The cases must reach both sides, not only the trivially decided ones.
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);
}

// Coordinates from the denormals to near overflow, in one test: the wide
// predicates agree with the independent big integers everywhere, including
// on ties and near-ties, where the float expansions cannot keep every bit.
TEST(WidePredicates, AgreeWithBigIntegerReferenceAtEveryScale) {
  std::mt19937_64 random(4951);
  std::uniform_int_distribution<int> exponent(-16440, 16300);
  std::uniform_int_distribution<int> small(-3, 3);
  std::bernoulli_distribution zero(0.15);
  auto coordinate = [&] {
    if (zero(random)) return 0.0L;
    const long double v =
        std::ldexp(static_cast<long double>(1 + small(random) * small(random)), exponent(random));
    return small(random) < 0 ? -v : v;
  };
  int expansionsWrong = 0, ties = 0;
  for (int trial = 0; trial < 450; ++trial) {
    TFloatPoint p[4];
    for (TFloatPoint& q : p) q = {coordinate(), coordinate()};
    // Every third question a tie: a square (cocircular, and collinear
    // along each side) at the scale of one of its coordinates.
    if (trial % 3 == 0) {
      const long double s = std::fabs(p[0].X) > 0 ? std::fabs(p[0].X) : 1.0L;
      p[1] = {p[0].X + s, p[0].Y};
      p[2] = {p[0].X + s, p[0].Y + s};
      p[3] = {p[0].X, p[0].Y + s};
    }
    if (!std::isfinite(p[1].X) || !std::isfinite(p[2].Y) || !std::isfinite(p[3].Y)) continue;
    const int orient = reference::Orient2D(p[0], p[1], p[2]);
    const int inCircle = reference::InCircle(p[0], p[1], p[2], p[3]);
    ASSERT_EQ(exact::wide::Orient2D(p[0], p[1], p[2]), orient) << "trial " << trial;
    ASSERT_EQ(exact::wide::InCircle(p[0], p[1], p[2], p[3]), inCircle) << "trial " << trial;
    ties += inCircle == 0;
    expansionsWrong += exact::InCircle(p[0], p[1], p[2], p[3]) != inCircle ||
                       exact::Orient2D(p[0], p[1], p[2]) != orient;
  }
  EXPECT_GT(ties, 100);
  // The questions reach where the float expansions fail (about half do).
  EXPECT_GT(expansionsWrong, 100);
}

// Which predicates a set of points needs: the float expansions as long as
// every product of differences stays on the normal float grid.
TEST(WidePredicates, ChoiceFollowsTheSpreadOfTheCoordinates) {
  struct Case {
    const char* name;
    std::vector<TFloatPoint> points;
    bool wide;
  };
  const long double inf = HUGE_VALL;
  const Case cases[] = {
      {"ordinary", {{0, 0}, {1000, 2000}, {-5, 0.001L}}, false},
      {"zeros and tiny, still on the grid", {{0, 0}, {0x1p-4000L, 0}}, false},
      {"below the grid", {{0, 0}, {0x1p-4001L, 0}}, true},
      {"a denormal", {{1, 1}, {2, 4.9E-4951L}}, true},
      {"a side just below the limit", {{-0x1p3999L, 0}, {0x1p3998L, 0}}, false},
      {"a side at the limit", {{-0x1p3999L, 0}, {0x1p3999L, 0}}, true},
      {"tall", {{0, 0}, {0, 1.0E1300L}}, true},
      {"huge but on one vertical", {{0x1p10000L, 0}, {0x1p10000L, 1}}, false},
      {"not finite", {{0, 0}, {inf, 0x1p-5000L}}, false},
  };
  for (const Case& c : cases) {
    exact::wide::TChoice choice;
    for (const TFloatPoint& p : c.points) choice.See(p);
    EXPECT_EQ(choice.Wide(), c.wide) << c.name;
    // Seen in two parts, either way round, and joined: the same choice.
    for (size_t split = 0; split <= c.points.size(); ++split) {
      exact::wide::TChoice first, second;
      for (size_t k = 0; k < c.points.size(); ++k) (k < split ? first : second).See(c.points[k]);
      exact::wide::TChoice joined = first, reversed = second;
      joined.Join(second);
      reversed.Join(first);
      EXPECT_EQ(joined.Wide(), c.wide) << c.name << ", split at " << split;
      EXPECT_EQ(reversed.Wide(), c.wide) << c.name << ", split at " << split << ", reversed";
    }
  }
}

}  // namespace
