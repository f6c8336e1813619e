#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "contour_fixtures.h"
#include "contours/contours.h"
#include "platform/float_errors.h"

using namespace contour_fixtures;

namespace {

std::vector<uint32_t> Reds(const TColorList& colors) {
  std::vector<uint32_t> reds;
  for (int32_t k = 0; k < colors.Count(); ++k) {
    EXPECT_EQ(GetGValue(colors.Items(k)), 0u);
    EXPECT_EQ(GetBValue(colors.Items(k)), 255u - GetRValue(colors.Items(k)));
    reds.push_back(GetRValue(colors.Items(k)));
  }
  return reds;
}

TEST(ComputeLevels, DefaultDataGivesHundredToNineHundred) {
  auto levels = ComputeLevels(*MakeList({0, 0, 0, 0, 1000}), 9);
  EXPECT_EQ(ToVector(*levels),
            (std::vector<long double>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
}

TEST(ComputeLevels, FindsTheExtremesWhereverTheyAre) {
  auto one = ComputeLevels(*MakeList({5, -3, 9}), 1);
  EXPECT_EQ(ToVector(*one), std::vector<long double>{3});  // -3 + 12 / 2
  auto three = ComputeLevels(*MakeList({5, -3, 9}), 3);
  EXPECT_EQ(ToVector(*three), (std::vector<long double>{0, 3, 6}));
}

TEST(ComputeLevels, AreEvaluatedAsRangeTimesKOverCountPlusOnePlusMin) {
  const long double min = 0.1L, max = 0.7L;
  auto levels = ComputeLevels(*MakeList({max, min}), 7);
  ASSERT_EQ(levels->Count(), 7);
  for (int32_t k = 1; k <= 7; ++k) {
    volatile long double range = max - min;  // each step rounded on its own
    volatile long double scaled = range * k;
    volatile long double share = scaled / 8;
    EXPECT_EQ(levels->Items(k - 1), share + min) << k;
  }
}

TEST(ComputeLevels, EqualValuesGiveThatValueAtEveryLevel) {
  EXPECT_EQ(ToVector(*ComputeLevels(*MakeList({7.5L}), 3)), (std::vector<long double>{7.5, 7.5, 7.5}));
  EXPECT_EQ(ToVector(*ComputeLevels(*MakeList({2, 2, 2}), 2)), (std::vector<long double>{2, 2}));
}

TEST(ComputeLevels, NoLevelsForZeroOrNegativeCount) {
  EXPECT_EQ(ComputeLevels(*MakeList({1, 2}), 0)->Count(), 0);
  EXPECT_EQ(ComputeLevels(*MakeList({1, 2}), -4)->Count(), 0);
}

TEST(ComputeLevels, RangeBeyondTheFloatRangeRaisesOverflow) {
  const long double big = std::numeric_limits<long double>::max();
  EXPECT_THROW(
      {
        try {
          ComputeLevels(*MakeList({big, -big}), 3);
        } catch (const platform::FloatError& e) {
          EXPECT_STREQ(e.what(), "Floating point overflow");
          throw;
        }
      },
      platform::FloatError);
}

TEST(ComputeColors, RampsRedUpAndBlueDownRoundingHalvesToEven) {
  struct Case {
    int32_t count;
    std::vector<uint32_t> reds;
  } cases[] = {
      {1, {0, 255}},
      {2, {0, 128, 255}},
      {9, {0, 28, 57, 85, 113, 142, 170, 198, 227, 255}},
      {10, {0, 26, 51, 76, 102, 128, 153, 178, 204, 230, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(Reds(*ComputeColors(c.count)), c.reds) << c.count;
  EXPECT_EQ(ComputeColors(-1)->Count(), 0);
}

TEST(ComputeColors, ZeroCountIsAnInvalidOperation) {
  try {
    ComputeColors(0);
    FAIL() << "no error";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
}

TEST(CreateContours, LevelsColoursAndCountsMatch) {
  auto mesh = DefaultSquare();
  auto values = MakeList({0, 0, 0, 0, 1000});
  for (int32_t count : {1, 2, 9, 10}) {
    auto contours = CreateContours(*mesh, *values, count);
    EXPECT_EQ(contours->LevelCount(), count);
    EXPECT_EQ(ToVector(*contours->Levels), ToVector(*ComputeLevels(*values, count)));
    EXPECT_EQ(Reds(*contours->Colors), Reds(*ComputeColors(count)));
  }
}

TEST(CreateContours, RefusesCountsBelowOneAndMissingValues) {
  auto mesh = DefaultSquare();
  auto values = MakeList({0, 0, 0, 0, 1000});
  try {
    CreateContours(*mesh, *values, 0);
    FAIL() << "no error for 0 levels";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  EXPECT_THROW(CreateContours(*mesh, *values, -1), std::invalid_argument);
  TMesh empty(3);
  EXPECT_THROW(CreateContours(empty, TExtendedList(), 9), std::invalid_argument);
  EXPECT_THROW(CreateContours(empty, TExtendedList(), 0), std::invalid_argument);
}

}  // namespace
