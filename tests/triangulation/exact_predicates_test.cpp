#include "triangulation/exact_predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "exact_reference.h"
#include "triangulation/float_expansion.h"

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
      {Pt(0, 0), Pt(1, 0), Pt(0, 1), 1},
      {Pt(0, 0), Pt(0, 1), Pt(1, 0), -1},
      {Pt(0, 0), Pt(1, 1), Pt(3, 3), 0},
      {Pt(2, 2), Pt(2, 2), Pt(5, 1), 0},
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
      {Pt(33, 56), 0}, {Pt(0, -65), 0}, {Pt(16, -63), 0}, {Pt(0, 0), 1},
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

}  // namespace
