/*
 * Checks the number of decimals a step between levels calls for, the text of levels written with
 * them, and the levels a key labels when there is no room for them all. LevelDecimals gives one
 * count for a whole list and FormatLevel applies it to a level at a time. KeyLabelLevels returns
 * indexes into the list it is given, so the thinning tests look levels up through them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/decimal_separator.h"
#include "render/label_precision.h"

namespace {

TEST(LabelPrecision, DecimalsFollowTheStep) {
  // A step of 1.0E-30 stops at 18 decimals, and a zero, negative, infinite or NaN step gives 0.
  // The result of 0.3 - 0.2 counts as 0.1 despite its rounding error.
  const std::pair<long double, int32_t> cases[] = {
      {1.0E-6L, 6},       {2.5E-6L, 7}, {7.12E-5L, 5},
      {8.0E-5L, 5},       {6.3E-5L, 5}, {0.001L, 3},
      {0.0125L, 2},       {0.125L, 1},  {0.25L, 2},
      {0.75L, 2},         {0.1L, 1},    {0.3L - 0.2L, 1},
      {1.0L / 3, 1},      {0.5L, 1},    {0.999L, 1},
      {1.0L, 0},          {2.5L, 1},    {7.5L, 1},
      {33.3333L, 0},      {50.0L, 0},   {329.5L, 0},
      {400.0L, 0},        {1.0E4L, 0},  {1.0E-30L, 18},
      {0.0L, 0},          {-1.0L, 0},   {std::numeric_limits<long double>::infinity(), 0},
      {std::nanl(""), 0},
  };
  for (const auto& [step, decimals] : cases)
    EXPECT_EQ(StepDecimals(step), decimals) << static_cast<double>(step);
}

TEST(LabelPrecision, NeighbouringLevelsNeverShareALabel) {
  platform::SetDecimalSeparator('.');
  struct Case {
    std::vector<long double> levels;
    std::vector<const char*> labels;
  };
  // In the first case the step is 0.000063, which gives five decimals, so 0.000393 reads 0.00039.
  // In the second, 988.5 tells half up from half to even, which would give 988.
  const Case cases[] = {
      {{0.00033L, 0.000393L, 0.000456L, 0.000519L, 0.000582L, 0.000645L, 0.000708L, 0.000771L,
        0.000834L, 0.000897L, 0.00096L},
       {"0.00033", "0.00039", "0.00046", "0.00052", "0.00058", "0.00065", "0.00071", "0.00077",
        "0.00083", "0.00090", "0.00096"}},
      {{329.5L, 659.0L, 988.5L}, {"330", "659", "989"}},  // whole-unit data, half up
      {{-200.0L, 0.0L, 200.0L}, {"-200", "0", "200"}},
      {{0.0L, 2.5L, 5.0L}, {"0.0", "2.5", "5.0"}},
      {{4050000.0L, 4052500.0L}, {"4050000", "4052500"}},
      {{1.0E-6L, 2.0E-6L}, {"0.000001", "0.000002"}},
      {{12.0L}, {"12"}},  // a single level has no step
  };
  for (const Case& c : cases) {
    const int32_t decimals = LevelDecimals(c.levels);
    ASSERT_EQ(c.levels.size(), c.labels.size());
    for (size_t i = 0; i < c.levels.size(); ++i)
      EXPECT_EQ(FormatLevel(c.levels[i], decimals), c.labels[i]);
  }
}

struct ThinningCase {
  int32_t count;
  long double keyHeight;
  long double labelHeight;
  // The distance between labelled indexes, and below it the index of the first one: 9 there means
  // level 10, as the levels start at 1.
  int32_t every;
  int32_t first;
};

TEST(KeyThinning, LabelsNeitherOverlapNorShrinkBelowReadable) {
  const ThinningCase cases[] = {
      {1, 271, 12, 1, 0},    {9, 271, 12, 1, 0},
      {30, 271, 8, 1, 0},    // 8.7 px a band: room for every 8 px label
      {30, 271, 12, 2, 1},   // 2, 4, ... through 10
      {30, 271, 4, 1, 0},    // a label is never drawn smaller than 8 px
      {200, 271, 8, 10, 9},  // levels 1 .. 200: 10, 20, 30 ... through 100
      {200, 271, 12, 10, 9}, {200, 100, 12, 50, 49},
      {30, 5, 8, 30, 9},  // not even two fit: one label, on 10
  };
  for (const ThinningCase& c : cases) {
    std::vector<long double> levels;
    for (int32_t i = 0; i < c.count; ++i) levels.push_back(i + 1.0L);
    const std::vector<int32_t> labelled = KeyLabelLevels(levels, c.keyHeight, c.labelHeight, 0);
    ASSERT_FALSE(labelled.empty());
    EXPECT_EQ(labelled.front(), c.first) << c.count << " levels";
    for (size_t i = 1; i < labelled.size(); ++i) {
      EXPECT_EQ(labelled[i] - labelled[i - 1], c.every) << c.count << " levels";
      // The levels cut the key into count + 1 bands. For 200 levels on 100 pixels a band is 0.4975
      // pixels: every 20th label would stand 9.95 apart, under the 12 needed, and every 50th 24.9.
      const long double gap = (labelled[i] - labelled[i - 1]) * c.keyHeight / (c.count + 1);
      EXPECT_GE(gap, std::max(c.labelHeight, kMinKeyLabelHeight));
    }
    EXPECT_GT(labelled.back() + c.every, c.count - 1) << c.count << " levels: the last is left";
  }
  EXPECT_TRUE(KeyLabelLevels({}, 271, 8, 0).empty());
}

TEST(KeyThinning, LabelsStartFromTheRoundestLevel) {
  // 30 levels every 200 from -1400: every second labelled, through 0
  std::vector<long double> levels;
  for (int32_t i = 0; i < 30; ++i) levels.push_back(-1400.0L + 200.0L * i);
  const std::vector<int32_t> labelled = KeyLabelLevels(levels, 271, 12, 0);
  ASSERT_GE(labelled.size(), 2u);
  // Thirty levels make bands of 8.7 pixels, so 12 pixel labels take every second level. Zero has
  // index 7, so the labelled indexes are odd and begin at 1.
  EXPECT_EQ(levels[labelled[0]], -1200.0L);
  bool zero = false;
  for (int32_t i : labelled) zero = zero || levels[i] == 0.0L;
  EXPECT_TRUE(zero);
  // decimals count: 0.25 steps labelled every second start on the whole number
  const std::vector<long double> quarters = {0.25L, 0.5L, 0.75L, 1.0L};
  EXPECT_EQ(KeyLabelLevels(quarters, 20, 8, 2), (std::vector<int32_t>{1, 3}));
}

}  // namespace
