#include "app/plot/run_failure.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "app/plot/column_titles.h"
#include "app/plot/parse_number.h"
#include "platform/float_errors.h"

namespace {

constexpr const char* kNegativeCountMessage = "The number of contour levels must not be negative";

// The first cell of the block, in reading order, that is not a number and
// would fail with message.
bool FindBadCell(const TGridCells& grid, const TGridBlock& block, std::string_view message,
                 TRunFailureHint& hint) {
  const int32_t f = grid.FixedCols();
  const int32_t g = grid.FixedRows();
  long double value;
  for (int32_t i = 0; i < block.Rows; ++i)
    for (int32_t j = 0; j < block.Cols; ++j) {
      const std::string text = CellOrEmpty(grid, f + j, g + i);
      if (TryParseNumber(text, value)) continue;
      if (InvalidNumberMessage(text) != message) return false;
      hint.Col = f + j;
      hint.Row = g + i;
      hint.Hint = "Row " + std::to_string(g + i) + ", column " + DataColumnName(j);
      return true;
    }
  return false;
}

// Why the triangulation refuses the block's points, or "" when it takes them:
// it needs two distinct X and two distinct Y values.
std::string PointsProblem(const TGridCells& grid, const TGridBlock& block) {
  if (block.Rows == 0 || block.Cols < kDataColumns) return {};
  const int32_t f = grid.FixedCols();
  const int32_t g = grid.FixedRows();
  std::set<std::pair<long double, long double>> distinct;
  std::set<long double> xs, ys;
  for (int32_t i = 0; i < block.Rows; ++i) {
    long double x, y;
    if (!TryParseNumber(CellOrEmpty(grid, f, g + i), x) ||
        !TryParseNumber(CellOrEmpty(grid, f + 1, g + i), y))
      return {};
    if (distinct.size() < 3) distinct.insert({x, y});
    if (xs.size() < 2) xs.insert(x);
    if (ys.size() < 2) ys.insert(y);
    if (distinct.size() >= 3 && xs.size() >= 2 && ys.size() >= 2) return {};
  }
  if (xs.size() >= 2 && ys.size() >= 2) return {};
  if (distinct.size() < 3) return "Fewer than three distinct points";
  return "All points lie on one line";
}

// Why the count text cannot give a level count, or "" when it can.
std::string CountProblem(std::string_view countText) {
  long double count;
  if (!TryParseNumber(std::string(countText), count))
    return "The number of levels must be a number";
  count = std::trunc(count);
  if (count < 1) return "The number of levels must be at least 1";
  if (count > 2147483647.0L) return "The number of levels must be at most 2147483647";
  return {};
}

}  // namespace

std::string DataColumnName(int32_t col) {
  return col >= 0 && col < kDataColumns ? kColumnTitles[col] : "number " + std::to_string(col + 1);
}

TRunFailureHint ExplainRunFailure(const TGridCells& grid, std::string_view countText,
                                  std::string_view message) {
  TRunFailureHint hint;
  const TGridBlock block = FindGridBlock(grid);
  // In the order the run meets them: the grid's cells, its points, the count.
  if (FindBadCell(grid, block, message, hint)) return hint;
  const bool invalidOp = message == platform::kInvalidOpMessage;
  if (invalidOp) {
    hint.Hint = PointsProblem(grid, block);
    if (!hint.Hint.empty()) return hint;
  }
  const std::string countProblem = CountProblem(countText);
  const bool countMessage =
      message == InvalidNumberMessage(countText) || invalidOp || message == kNegativeCountMessage;
  if (countMessage) hint.Hint = countProblem;
  return hint;
}
