/*
 * Checks the labelled marks beside a colour bar and the edges of its bands. Rows grow downwards,
 * so marks listed from the lowest value up have falling row numbers, and the spacing check
 * subtracts each mark's row from the one before it. One test sweeps many level counts, bar heights
 * and label heights for overlap; the others pin exact texts and rows for small cases.
 */
#include "render/readable_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Starts one step above low, so low itself is never a level: 9 levels from -400 with step 160 run
// from -240 to 1040, strictly inside -400 to 1200.
std::vector<long double> EvenLevels(int count, long double low, long double step) {
  std::vector<long double> levels;
  for (int i = 0; i < count; ++i) levels.push_back(low + step * (i + 1));
  return levels;
}

// Labels of labelHeight rows centred on their marks never share a row.
void ExpectApart(const std::vector<TKeyMark>& marks, int labelHeight) {
  for (size_t i = 1; i < marks.size(); ++i)
    EXPECT_GE(marks[i - 1].Row - marks[i].Row, labelHeight)
        << marks[i - 1].Text << " and " << marks[i].Text;
}

TEST(ReadableKeyMarks, ThinsTheLevelsUntilNoLabelsOverlap) {
  const struct {
    int levels;
    int barHeight;
  } cases[] = {{1, 271}, {9, 271}, {30, 271}, {200, 271}, {9, 40}, {200, 1200}, {30, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels on " + std::to_string(c.barHeight) + " rows");
    const std::vector<long double> levels = EvenLevels(c.levels, -400, 1600.0L / (c.levels + 1));
    for (const int labelHeight : {8, 11, 34}) {
      const std::vector<TKeyMark> marks =
          ReadableKeyMarks(levels, -400, 1200, 10, 10 + c.barHeight, labelHeight, 3);
      ExpectApart(marks, labelHeight);
      // The spacing check passes on an empty list, so this must hold before front() and back() are
      // read.
      ASSERT_FALSE(marks.empty());
      EXPECT_EQ(marks.front().Row, 10 + c.barHeight);  // the lowest value at the bottom
      // The top end is only required where two labels fit: a 12-row bar must show it for labels of
      // 8 rows (8 + 3 = 11), not for 11 or 34.
      if (c.barHeight >= labelHeight + 3) EXPECT_EQ(marks.back().Row, 10);
      for (const TKeyMark& mark : marks) {
        EXPECT_GE(mark.Row, 10);
        EXPECT_LE(mark.Row, 10 + c.barHeight);
      }
    }
  }
}

TEST(ReadableKeyMarks, LabelsEveryLevelWhereThereIsRoom) {
  const std::vector<long double> levels = {0, 400, 800};
  const std::vector<TKeyMark> marks = ReadableKeyMarks(levels, -400, 1200, 0, 400, 11, 3);
  std::vector<std::string> texts;
  for (const TKeyMark& mark : marks) texts.push_back(mark.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"-400", "0", "400", "800", "1200"}));
  // Four equal bands: the boundaries at quarters of the bar.
  EXPECT_EQ(marks[1].Row, 300);
  EXPECT_EQ(marks[2].Row, 200);
  EXPECT_EQ(marks[3].Row, 100);
}

TEST(ReadableKeyMarks, WritesTheEndsWithTheDecimalsOfTheStep) {
  const std::vector<long double> levels = {0.25L, 0.5L, 0.75L};
  const std::vector<TKeyMark> marks = ReadableKeyMarks(levels, 0.1234L, 0.9876L, 0, 400, 11, 3);
  ASSERT_EQ(marks.size(), 5u);
  // Levels 0.25 apart need two decimals, so 0.1234 is rounded to 0.12 and 0.9876 to 0.99.
  EXPECT_EQ(marks.front().Text, "0.12");
  EXPECT_EQ(marks[1].Text, "0.25");
  EXPECT_EQ(marks.back().Text, "0.99");
}

TEST(ReadableKeyMarks, LeavesOutEndsWithoutAValue) {
  const std::vector<long double> levels = {1, 2};
  const long double inf = INFINITY;
  const std::vector<TKeyMark> marks = ReadableKeyMarks(levels, inf, -inf, 0, 300, 11, 3);
  // Two levels plus two ends would give four marks; the infinite ends drop out.
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].Text, "1");
  EXPECT_EQ(marks[1].Text, "2");
}

TEST(KeyBandEdge, SplitsTheBarEvenlyFromTheBottom) {
  EXPECT_EQ(KeyBandEdge(10, 110, 4, 0), 110);
  // Four bands over 100 rows are 25 rows each, so edge 1 is 110 - 25 = 85; edge 0 is the bottom
  // and edge 4 the top.
  EXPECT_EQ(KeyBandEdge(10, 110, 4, 1), 85);
  EXPECT_EQ(KeyBandEdge(10, 110, 4, 4), 10);
}

}  // namespace
