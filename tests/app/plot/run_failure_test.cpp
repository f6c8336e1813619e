// Hints for failed runs: each cause, and no hint where the message does not
// match what the inputs would give.
#include "app/plot/run_failure.h"

#include <gtest/gtest.h>

#include <string>

#include "app/plot/plot_driver.h"
#include "platform/decimal_separator.h"
#include "render/picture_sizes.h"
#include "tests/support/grid_rows.h"

namespace {

using test_support::Grid;
using test_support::kDefaultRows;
using test_support::Rows;

// The message a real run of rows and count fails with ("" when it succeeds).
std::string RunMessage(const TStringCells& grid, const std::string& count) {
  try {
    PlotContours(grid, count, {20, 20}, {kKeyWidth, kKeyHeight});
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

TEST(ExplainRunFailure, NamesTheCauseOfEachRealFailure) {
  platform::SetDecimalSeparator('.');
  Rows badY = kDefaultRows;
  badY[4][1] = "1OO";
  Rows badValue = kDefaultRows;
  badValue[2][2] = "";  // an empty cell inside the block
  Rows oneX = {{"X", "Y", "Value"}, {"3", "0", "1"}, {"3", "1", "2"}, {"3", "5", "0"}};
  Rows oneY = {{"X", "Y", "Value"}, {"0", "7", "1"}, {"1", "7", "2"}, {"4", "7", "0"}};
  Rows onePoint = {{"X", "Y", "Value"}, {"1", "2", "3"}};
  Rows twoPoints = {{"X", "Y", "Value"}, {"1", "2", "3"}, {"1", "5", "3"}, {"1", "2", "4"}};
  struct Case {
    Rows rows;
    std::string count, hint;
    int32_t col, row;
  } cases[] = {
      {badY, "9", "Row 4, column Y", 1, 4},
      {badValue, "9", "Row 2, column Value", 2, 2},
      {oneX, "9", "All points lie on one line", -1, -1},
      {oneY, "9", "All points lie on one line", -1, -1},
      {onePoint, "9", "Fewer than three distinct points", -1, -1},
      {twoPoints, "9", "Fewer than three distinct points", -1, -1},
      {oneX, "0", "All points lie on one line", -1, -1},  // the points fail first
      {kDefaultRows, "abc", "The number of levels must be a number", -1, -1},
      {kDefaultRows, "", "The number of levels must be a number", -1, -1},
      {kDefaultRows, "0", "The number of levels must be at least 1", -1, -1},
      {kDefaultRows, "0.9", "The number of levels must be at least 1", -1, -1},
      {kDefaultRows, "-4", "The number of levels must be at least 1", -1, -1},
      {kDefaultRows, "3e9", "The number of levels must be at most 2147483647", -1, -1},
  };
  for (const Case& c : cases) {
    const TStringCells grid = Grid(c.rows);
    const std::string message = RunMessage(grid, c.count);
    ASSERT_NE(message, "") << c.hint;
    const TRunFailureHint hint = ExplainRunFailure(grid, c.count, message);
    EXPECT_EQ(hint.Hint, c.hint) << message;
    EXPECT_EQ(hint.Col, c.col) << c.hint;
    EXPECT_EQ(hint.Row, c.row) << c.hint;
  }
}

TEST(ExplainRunFailure, GivesNoHintWhereTheMessageDoesNotFit) {
  platform::SetDecimalSeparator('.');
  Rows badX = kDefaultRows;
  badX[3][0] = "x";
  const TStringCells grid = Grid(badX);
  // The grid was edited after the run read it: the message names other text.
  EXPECT_EQ(ExplainRunFailure(grid, "9", "'y' is not a valid floating point value").Hint, "");
  EXPECT_EQ(ExplainRunFailure(grid, "9", "'y' is not a valid floating point value").Row, -1);
  // Good data and a good count: the cause is not known.
  EXPECT_EQ(ExplainRunFailure(Grid(kDefaultRows), "9", "Invalid floating point operation").Hint,
            "");
  EXPECT_EQ(ExplainRunFailure(Grid(kDefaultRows), "9", "Floating point overflow").Hint, "");
  EXPECT_EQ(ExplainRunFailure(Grid(kDefaultRows), "0", "Floating point overflow").Hint, "");
}

}  // namespace
