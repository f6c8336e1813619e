/*
 * Checks how a table grows when Put writes past its edge and what the new cells hold. Rows copies
 * a table into nested vectors through Get, so one comparison covers shape and values. Checks of a
 * single cell or count ask the table directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "containers/tables.h"

namespace {

std::vector<std::vector<int32_t>> Rows(const TLongIntTable& t) {
  std::vector<std::vector<int32_t>> rows;
  for (int32_t r = 0; r < t.RowCount(); ++r) {
    rows.emplace_back();
    for (int32_t c = 0; c < t.ColCount(); ++c) rows.back().push_back(t.Get(r, c));
  }
  return rows;
}

using RowsT = std::vector<std::vector<int32_t>>;

TEST(Tables, CreateFillsWithZeros) {
  TTable t(2, 3);
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.Cells().Count(), 6);
  EXPECT_EQ(t.Get(1, 2), 0.0L);
  EXPECT_EQ(TLongIntTable(0, 3).Cells().Count(), 0);
}

TEST(Tables, PutBelowAnEmptyTableAddsZeroRows) {
  TLongIntTable t(0, 3);
  t.Put(0, 2, 7);
  EXPECT_EQ(Rows(t), (RowsT{{0, 0, 7}}));
}

TEST(Tables, RowsAppendedByPutCopyTheLastRow) {
  TLongIntTable t(1, 3);
  t.FillRow(0, 0);
  t.Put(0, 0, 1);
  t.Put(0, 1, 2);
  t.Put(0, 2, 3);
  // Two rows are missing, so rows 1 and 2 both start as {1, 2, 3} before 5 replaces the first cell
  // of row 2.
  t.Put(2, 0, 5);
  EXPECT_EQ(Rows(t), (RowsT{{1, 2, 3}, {1, 2, 3}, {5, 2, 3}}));
}

TEST(Tables, WideningKeepsPositionsAndZeroesNewColumns) {
  TLongIntTable t(2, 3);
  int32_t v = 1;
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 3; ++c) t.Put(r, c, v++);
  // Column 4 widens both rows from 3 to 5 cells, and 4 must still begin row 1.
  t.Put(0, 4, 9);
  EXPECT_EQ(Rows(t), (RowsT{{1, 2, 3, 0, 9}, {4, 5, 6, 0, 0}}));
  t.AddCol();
  EXPECT_EQ(t.ColCount(), 6);
  EXPECT_EQ(t.Get(1, 5), 0);
}

TEST(Tables, AddRowOnTablesWithoutRowsOrColumns) {
  TLongIntTable t(0, 2);
  t.AddRow();
  EXPECT_EQ(Rows(t), (RowsT{{0, 0}}));
  TLongIntTable narrow(0, 0);
  // Without columns the row adds no cell, so only the row count shows it.
  narrow.AddRow();
  EXPECT_EQ(narrow.RowCount(), 1);
  EXPECT_EQ(narrow.Cells().Count(), 0);
}

TEST(Tables, FillRowFillColAndGetRow) {
  TLongIntTable t(3, 4);
  t.FillRow(1, -1);
  auto row = t.GetRow(1);
  ASSERT_EQ(row->Count(), 4);
  for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(row->Items(c), -1);
  // Filled after row 1, so 8 replaces the -1 where they cross.
  t.FillCol(2, 8);
  EXPECT_EQ(Rows(t), (RowsT{{0, 0, 8, 0}, {-1, -1, 8, -1}, {0, 0, 8, 0}}));
}

TEST(Tables, EmptyTableGrowsToExactlyTheCellWritten) {
  TTable t(0, 0);
  t.Put(1, 2, 2.5L);
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.ColCount(), 3);
  EXPECT_EQ(t.Get(1, 2), 2.5L);
  EXPECT_EQ(t.Get(0, 2), 0.0L);
}

}  // namespace
