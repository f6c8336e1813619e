// The in-circle filter both engines share, held to the big-integer signs of
// exact_reference.h: a filter that decides must decide right, on a quadruple
// whose determinant lies just outside the filter's reach.
#include "triangulation/in_circle_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "exact_reference.h"
#include "triangulation/exact_predicates.h"
#include "triangulation/fast_in_circle.h"
#include "triangulation/fast_triangulation.h"
#include "triangulation/triangulate.h"

namespace {

using TTriangle = std::array<int32_t, 3>;

// Inserted in this order, d lies outside the circle of a, b, c by a margin
// that a filter bound tightened to (3 + 16 eps) eps would take for the other
// sign, and both triangulations would then keep a non-Delaunay pair.
const std::vector<TFloatPoint> kNearTie = {
    {-10.0527398740502903604L, 15.3549650700880095985L},
    {45.6623242650846903647L, -155.878415061166064035L},
    {248.223913470361940647L, 1.90335251236636363026L},
    {249.525539826266669396L, -2.65916449433386080717L},
};

TEST(InCircleFilter, BoundIsShewchuksForTheSixtyFourBitMantissa) {
  // (10 + 96 eps) eps with eps = 2^-64, written out: 2^-61 (1.25 + 1.5 2^-61).
  EXPECT_EQ(exact::kInCircleErrorBound, 0x1.400000000000000Cp-61L);
}

TEST(InCircleFilter, NeverContradictsTheExactSignOnTheNearTie) {
  const TFloatPoint &a = kNearTie[0], &b = kNearTie[1], &c = kNearTie[2], &d = kNearTie[3];
  ASSERT_EQ(reference::Orient2D(a, b, c), 1);
  ASSERT_EQ(reference::InCircle(a, b, c, d), -1);

  const int wide =
      exact::FilteredInCircle(exact::InCircleDifferences(a, b, c, d), exact::kInCircleErrorBound);
  EXPECT_TRUE(wide == 0 || wide == -1) << wide;
  EXPECT_EQ(exact::InCircle(a, b, c, d), -1);
  for (bool doubleFilters : {false, true}) {
    TFastInCircle fast(doubleFilters);
    EXPECT_EQ(fast.Sign(a, b, c, d), -1) << "double filters " << doubleFilters;
  }
}

// Every triangle's circle holds no other point strictly inside.
::testing::AssertionResult IsDelaunay(const std::vector<TTriangle>& triangles) {
  for (const TTriangle& t : triangles) {
    const TFloatPoint &a = kNearTie[t[0]], &b = kNearTie[t[1]], &c = kNearTie[t[2]];
    if (reference::Orient2D(a, b, c) <= 0)
      return ::testing::AssertionFailure() << "a triangle not counter-clockwise";
    for (int32_t p = 0; p < static_cast<int32_t>(kNearTie.size()); ++p)
      if (reference::InCircle(a, b, c, kNearTie[p]) > 0)
        return ::testing::AssertionFailure()
               << "point " << p << " inside the circle of " << t[0] << t[1] << t[2];
  }
  return ::testing::AssertionSuccess();
}

TEST(InCircleFilter, BothTriangulationsOfTheNearTieAreDelaunay) {
  TPointList list;
  for (const TFloatPoint& p : kNearTie) list.Add(p);
  const std::unique_ptr<TLongIntTable> table = Triangulate(list);
  std::vector<TTriangle> reference;
  for (int32_t r = 0; r < table->RowCount(); ++r)
    reference.push_back({table->Get(r, 0), table->Get(r, 1), table->Get(r, 2)});
  EXPECT_EQ(reference.size(), 2u);
  EXPECT_TRUE(IsDelaunay(reference));

  const std::vector<TTriangle> fast = FastTriangulate(kNearTie);
  EXPECT_EQ(fast.size(), 2u);
  EXPECT_TRUE(IsDelaunay(fast));
}

}  // namespace
