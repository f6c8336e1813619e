/*
 * Fixes the exact results of the default level arithmetic and of the colour ramp, and checks that
 * CreateContours uses both unchanged. For a positive count n there are n levels but n + 1 colours,
 * since n levels part the values into n + 1 bands. Failures come in two kinds:
 * platform::FloatError where the arithmetic itself breaks down, and std::invalid_argument where
 * CreateContours refuses its input. Each test builds its own lists and meshes, so the order of the
 * tests does not matter.
 */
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

// Checks on the way that green is 0 and blue is 255 minus red, so comparing the reds alone settles
// the whole colour. The checks are EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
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
  // The first value is neither extreme, so a search that starts from it has to move both its
  // minimum and its maximum.
  auto one = ComputeLevels(*MakeList({5, -3, 9}), 1);
  EXPECT_EQ(ToVector(*one), std::vector<long double>{3});  // -3 + 12 / 2
  auto three = ComputeLevels(*MakeList({5, -3, 9}), 3);
  EXPECT_EQ(ToVector(*three), (std::vector<long double>{0, 3, 6}));
}

// (max - min) * k / (count + 1) + min, step by step in 80 bits. With these
// values every other order shows in some level: (max - min) / 10 * k at
// levels 3 and 6, (max - min) * (k / 10) at 4, min + k * ((max - min) / 10)
// at 3 and 6, min * (1 - t) + max * t at 4, 5 and 6.
TEST(ComputeLevels, AreEvaluatedAsRangeTimesKOverCountPlusOnePlusMin) {
  auto levels = ComputeLevels(*MakeList({0.7L, 0.1L}), 9);
  // Hexadecimal literals spell out the 64 mantissa bits, so the comparison holds only where long
  // double is the 80-bit format.
  EXPECT_EQ(ToVector(*levels), (std::vector<long double>{
                                   0xa.3d70a3d70a3d70ap-6L,  // 0.159999999999999999997
                                   0xe.147ae147ae147aep-6L,  // 0.219999999999999999999
                                   0x8.f5c28f5c28f5c29p-5L,  // 0.280000000000000000001
                                   0xa.e147ae147ae147ap-5L,  // 0.339999999999999999976
                                   0xc.cccccccccccccccp-5L,  // 0.399999999999999999978
                                   0xe.b851eb851eb851ep-5L,  // 0.45999999999999999998
                                   0x8.51eb851eb851eb8p-4L,  // 0.519999999999999999983
                                   0x9.47ae147ae147ae1p-4L,  // 0.579999999999999999985
                                   0xa.3d70a3d70a3d70ap-4L,  // 0.639999999999999999987
                               }));
}

TEST(ComputeLevels, EqualValuesGiveThatValueAtEveryLevel) {
  // The range is 0, so each level is 0 * k / (count + 1) + min, which is min itself; nothing
  // divides by the range.
  EXPECT_EQ(ToVector(*ComputeLevels(*MakeList({7.5L}), 3)),
            (std::vector<long double>{7.5, 7.5, 7.5}));
  EXPECT_EQ(ToVector(*ComputeLevels(*MakeList({2, 2, 2}), 2)), (std::vector<long double>{2, 2}));
}

TEST(ComputeLevels, NoLevelsForZeroOrNegativeCount) {
  // An empty list and no error, unlike ComputeColors, which raises one for a count of 0.
  EXPECT_EQ(ComputeLevels(*MakeList({1, 2}), 0)->Count(), 0);
  EXPECT_EQ(ComputeLevels(*MakeList({1, 2}), -4)->Count(), 0);
}

TEST(ComputeLevels, RangeBeyondTheFloatRangeRaisesOverflow) {
  // big - (-big) is twice the largest float and overflows. The inner handler checks the message
  // and rethrows, so that EXPECT_THROW still sees the exception.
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
    // The only colour would have red 255 * 0 / 0, which is an invalid operation and not a division
    // by zero.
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
    // The message is the one ComputeColors(0) gives. A count of -1 raises nothing in ComputeLevels
    // or ComputeColors, so it needs the separate refusal below.
    CreateContours(*mesh, *values, 0);
    FAIL() << "no error for 0 levels";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  EXPECT_THROW(CreateContours(*mesh, *values, -1), std::invalid_argument);
  TMesh empty(3);
  EXPECT_THROW(CreateContours(empty, TExtendedList(), 9), std::invalid_argument);
  // Missing values win over a count of 0: they must be refused before the colours are computed, or
  // FloatError would come out instead.
  EXPECT_THROW(CreateContours(empty, TExtendedList(), 0), std::invalid_argument);
}

}  // namespace
