// The rules both tracers share, against values worked out by hand (the cut
// table, the bands) and by exact rational arithmetic rounded to 64 bits (the
// crossings, as hex literals): shared code has no second engine to be
// compared with.
#include "contours/trace_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "contour_fixtures.h"
#include "contours/band_rules.h"
#include "contours/contours.h"
#include "contours/level_rules.h"
#include "contours/level_tolerance.h"

using namespace contour_fixtures;

namespace {

// 1 + 2^-63, the float after 1.
constexpr long double kAfterOne = 0x1.0000000000000002p0L;

TEST(TraceRules, DecideCutByTheFirstRuleThatHolds) {
  struct Case {
    const char* name;
    long double v0, v1, v2, level, tolerance;
    TCut cut;
    int32_t first;
  } cases[] = {
      {"1: all below", 0, 1, 2, 5, 1, TCut::Keep, 0},
      {"1: one within t under the level", 0, 1, 5.5L, 5, 1, TCut::Keep, 0},
      {"2: all above", 7, 8, 9, 5, 1, TCut::Keep, 0},
      {"3: all on", 5, 5.5L, 4.5L, 5, 1, TCut::Keep, 0},
      {"4: corners 0 and 1 on", 5, 5.5L, 10, 5, 1, TCut::Keep, 0},
      {"5: corners 1 and 2 on", 0, 5, 4.5L, 5, 1, TCut::Keep, 0},
      {"6: corners 2 and 0 on", 4.5L, 10, 5, 5, 1, TCut::Keep, 0},
      {"7: through corner 0", 5, 10, 0, 5, 1, TCut::ThroughVertex, 0},
      {"7: through corner 0, sides swapped", 5.5L, 0, 10, 5, 1, TCut::ThroughVertex, 0},
      {"8: through corner 1", 0, 5, 10, 5, 1, TCut::ThroughVertex, 1},
      {"9: through corner 2", 10, 0, 5, 5, 1, TCut::ThroughVertex, 2},
      {"10: corner 2 alone above", 0, 0, 10, 5, 1, TCut::Across, 0},
      {"10: corner 2 alone below", 10, 10, 0, 5, 1, TCut::Across, 0},
      {"11: corner 1 alone above", 0, 10, 0, 5, 1, TCut::Across, 2},
      {"11: corner 1 alone below", 10, 0, 10, 5, 1, TCut::Across, 2},
      {"12: corner 0 alone above", 10, 0, 0, 5, 1, TCut::Across, 1},
      {"12: corner 0 alone below", 0, 10, 10, 5, 1, TCut::Across, 1},
      // Exactly t from the level: neither on it nor beyond t.
      {"a corner exactly t below", 4, 10, 0, 5, 1, TCut::Keep, 0},
      {"a corner exactly t above", 0, 6, 10, 5, 1, TCut::Keep, 0},
      // The sums are rounded before they are compared: 1 + 0.75 ulp rounds
      // up to the level, 1 + 0.5 ulp to even (1), below it.
      {"v0 + t rounds onto the level", 1, 10, 10, kAfterOne, 0x3p-65L, TCut::Keep, 0},
      {"v0 + t rounds below the level", 1, 10, 10, kAfterOne, 0x1p-64L, TCut::Across, 1},
  };
  for (const Case& c : cases) {
    const TCutRule rule = DecideCut(c.v0, c.v1, c.v2, c.level, c.tolerance);
    EXPECT_EQ(rule.cut, c.cut) << c.name;
    if (c.cut != TCut::Keep) {
      EXPECT_EQ(rule.first, c.first) << c.name;
    }
  }
}

TEST(TraceRules, CrossingIsInterpolatedInTheWrittenOrder) {
  platform::FloatErrorScope arithmetic;
  const TCorner from{0, 1, 2, 1};
  const TCorner to{1, 8, -3, 4};
  // s = 1/3 rounded; each coordinate (to - from) * s + from, rounded twice.
  const TCrossing p = Cross(from, to, 2, arithmetic);
  EXPECT_EQ(p.value, 2.0L);
  EXPECT_EQ(p.node.X, 0xD555555555555556p-62L);  // 3.33..., not 10/3 rounded once
  EXPECT_EQ(p.node.Y, 0xAAAAAAAAAAAAAAA8p-65L);  // 0.33... three units below 1/3
  EXPECT_EQ(p.node.Z, 0.0L);
}

// The corner above the level cut off: s = 2/3 rounded on both edges.
TEST(TraceRules, ACutAcrossAddsTwoNodesAndTwoElements) {
  auto mesh = UnitTriangle();
  auto colors = ComputeColors(1);
  const TContours contours(*mesh, *MakeList({0, 0, 3}), *MakeList({1}), *colors);
  const TMesh& traced = *contours.Mesh;
  ASSERT_EQ(traced.NodeCount(), 5);
  ASSERT_EQ(traced.ElementCount(), 3);
  const std::vector<std::vector<int32_t>> elements = {{2, 3, 4}, {3, 0, 4}, {0, 1, 4}};
  for (int32_t e = 0; e < 3; ++e) EXPECT_EQ(ToVector(*traced.GetElement(e)), elements[e]) << e;
  const TNode p1 = traced.GetNode(3), p2 = traced.GetNode(4);
  EXPECT_EQ(p1.X, 0.0L);
  EXPECT_EQ(p1.Y, 0xD555555555555554p-62L);
  EXPECT_EQ(p2.X, 0xD555555555555556p-61L);
  EXPECT_EQ(p2.Y, 0xD555555555555554p-62L);
  EXPECT_EQ(contours.Values->Items(3), 1.0L);
  EXPECT_EQ(contours.Values->Items(4), 1.0L);
  EXPECT_EQ(ToVector(*contours.Bands), (std::vector<int32_t>{1, 0, 0}));
  // The traced mesh's extents take the new nodes in.
  EXPECT_EQ(traced.MaxX, 10.0L);
  EXPECT_EQ(traced.MinY, 0.0L);
}

TEST(BandRules, MeanIsTheSumFromZeroTimesTheNearestThird) {
  EXPECT_EQ(kOneThird, 0xAAAAAAAAAAAAAAABp-65L);
  const long double values[] = {1, 2, 4};
  // (4 + (2 + (1 + 0))) * third: 7 * 0xA..B p-65 rounded.
  EXPECT_EQ(ElementMean([&](int32_t k) { return values[k]; }), 0x9555555555555556p-62L);
  const long double zeros[] = {-0.0L, -0.0L, -0.0L};
  EXPECT_FALSE(std::signbit(ElementMean([&](int32_t k) { return zeros[k]; })));
}

TEST(BandRules, BandIsTheCountOfLevelsAtOrBelowTheMean) {
  struct Case {
    long double mean;
    std::vector<long double> levels;
    int32_t band;
  } cases[] = {
      {0, {1, 2, 3}, 0},
      {1, {1, 2, 3}, 1},
      {1.5L, {1, 2, 3}, 1},
      {3, {1, 2, 3}, 3},
      {9, {1, 2, 3}, 3},
      {1, {1, 1, 2}, 2},
      {2, {1, 2, 2, 2}, 4},
      {2, {2}, 1},
      {1, {2}, 0},
      // Out of order: decided by the ends, then scanned down from the last
      // level (not the count of levels at or below the mean).
      {2.5L, {1, 1.25L, 3, 2}, 4},
      {1.5L, {1, 3, 1.25L, 2}, 3},
      {0.5L, {3, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    const int32_t count = static_cast<int32_t>(c.levels.size());
    EXPECT_EQ(ScanBand(c.mean, count, [&](int32_t k) { return c.levels[k]; }), c.band)
        << static_cast<double>(c.mean) << " among " << count << " levels";
  }
}

// The largest value is taken unless the largest so far is at least as large,
// which a NaN passes; the smallest only when strictly smaller.
TEST(LevelRules, RangeTakesANaNAsTheLargestOnly) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const std::vector<long double> values = {2, -1, 5, nan};
  const TValueRange range = RangeOfValues(4, [&](int64_t i) { return values[i]; });
  EXPECT_EQ(range.Min, -1.0L);
  EXPECT_TRUE(std::isnan(range.Max));
  const std::vector<long double> none;
  EXPECT_THROW(RangeOfValues(0, [&](int64_t i) { return none[i]; }), std::invalid_argument);
}

TEST(LevelRules, EvenLevelsAndRampColours) {
  std::vector<long double> levels;
  EvenLevels({-1, 2}, 2, [&](long double level) { levels.push_back(level); });
  EXPECT_EQ(levels, (std::vector<long double>{0, 1}));
  levels.clear();
  EvenLevels({0, 1}, 2, [&](long double level) { levels.push_back(level); });
  EXPECT_EQ(levels, (std::vector<long double>{0xAAAAAAAAAAAAAAABp-65L, 0xAAAAAAAAAAAAAAABp-64L}));
  EXPECT_EQ(RampColor(0, 4), RGB(0, 0, 255));
  EXPECT_EQ(RampColor(1, 4), RGB(64, 0, 191));   // 63.75
  EXPECT_EQ(RampColor(2, 4), RGB(128, 0, 127));  // 127.5, to the even neighbour
  EXPECT_EQ(RampColor(4, 4), RGB(255, 0, 0));
}

TEST(LevelRules, ToleranceIsScaledToTheLargestMagnitude) {
  const std::vector<long double> values = {3, -8, 0.5L};
  EXPECT_EQ(ScaledLevelTolerance(3, [&](int64_t i) { return values[i]; }), 8.0E-15L);
  EXPECT_EQ(ScaledLevelTolerance(0, [&](int64_t i) { return values[i]; }), 0.0L);
}

}  // namespace
