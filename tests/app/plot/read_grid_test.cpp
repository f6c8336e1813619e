/*
 * Checks which grid cells become table data and which error a bad cell raises. Tests build a grid
 * from rows of text and pass it to ReadGridTable; the resulting table is flattened into nested
 * vectors so that its shape and values are compared in one step. Failing reads are caught as
 * EConvertError and judged by their message, which quotes the offending cell and so shows which
 * one was reached first.
 */
#include "app/plot/read_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/plot/parse_number.h"
#include "tests/support/grid_rows.h"

namespace {

using test_support::Grid;
using test_support::kDefaultRows;
using test_support::Rows;

// A table without rows gives an empty outer vector, which is what the empty block case expects.
std::vector<std::vector<long double>> TableCells(const TTable& table) {
  std::vector<std::vector<long double>> cells(table.RowCount());
  for (int32_t i = 0; i < table.RowCount(); ++i)
    for (int32_t j = 0; j < table.ColCount(); ++j) cells[i].push_back(table.Get(i, j));
  return cells;
}

TEST(ReadGridTable, ReadsTheDefaultData) {
  auto table = ReadGridTable(Grid(kDefaultRows));
  EXPECT_EQ(TableCells(*table),
            (std::vector<std::vector<long double>>{
                {0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, 1000}}));
}

struct BlockCase {
  const char* name;
  Rows rows;
  std::vector<std::vector<long double>> expected;
};

// The width comes from the first data row alone: with "1", "2", "" it is two columns, so "abc" in
// the third column of the next row is never parsed.
TEST(ReadGridTable, ReadsOnlyTheFilledBlock) {
  const BlockCase cases[] = {
      {"rows below the first empty X are ignored, bad or not",
       {{"X", "Y", "V"}, {"1", "2", "3"}, {"4", "5", "6"}, {"", "8", "9"}, {"abc", "x", "y"}},
       {{1, 2, 3}, {4, 5, 6}}},
      {"the first data row's filled cells set the width",
       {{"X", "Y", "V"}, {"1", "2", ""}, {"4", "5", "abc"}},
       {{1, 2}, {4, 5}}},
      {"titles are not read", {{"", "", ""}, {" 5 ", "+1e1", "-.5"}}, {{5, 10, -0.5L}}},
      {"a block reaching the last row stops at the grid's edge",
       std::vector<std::vector<std::string>>(100, {"1", "2", "3"}),
       std::vector<std::vector<long double>>(99, {1, 2, 3})},
      {"an empty first data cell gives an empty block", {{"X", "Y", "V"}, {"", "2", "3"}}, {}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TableCells(*ReadGridTable(Grid(c.rows))), c.expected);
  }
}

TEST(ReadGridTable, StartsAfterTheFixedRowsAndColumns) {
  // Two fixed rows and one fixed column: the block starts at cell (1, 2).
  Rows rows = {{"9", "9", "9"}, {"9", "9", "9"}, {"9", "1", "2"}, {"9", "3", "4"}};
  // The 9s fill the fixed cells and would show up in the result if any were read. The grid has
  // five rows but only four are written, so the empty last row ends the block.
  EXPECT_EQ(TableCells(*ReadGridTable(Grid(rows, 3, 5, 1, 2))),
            (std::vector<std::vector<long double>>{{1, 2}, {3, 4}}));
}

struct BadCellCase {
  const char* name;
  Rows rows;
  const char* message;
};

// Two of the cases hold two bad cells each, so the message proves the order: "b1" in row 1 must be
// reported before "a2" in row 2, although "a2" is in an earlier column.
TEST(ReadGridTable, ReportsTheFirstBadCellInRowOrder) {
  const BadCellCase cases[] = {
      {"an empty cell inside the block",
       {{"X", "Y", "V"}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", ""}},
       "'' is not a valid floating point value"},
      {"earlier row wins over earlier column",
       {{"X", "Y", "V"}, {"1", "2", "b1"}, {"a2", "5", "6"}},
       "'b1' is not a valid floating point value"},
      {"within a row, from column 0 on",
       {{"X", "Y", "V"}, {"1", "2", "3"}, {" a ", "5", "c"}},
       "' a ' is not a valid floating point value"},
  };
  for (const BadCellCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadGridTable(Grid(c.rows));
      // Reached only when the read succeeds; without it a missing error would let the case pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
