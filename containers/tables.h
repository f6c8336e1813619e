// Rectangular tables stored row by row in one typed list.
//
// Cell (row, col) is item row * ColCount() + col of the cell list. Writing a
// cell outside the table grows it: new rows are copies of the last row (zeros
// for a table without rows), new columns are zeros on the right of every row.
// Tables never shrink. Indices must not be negative (debug builds assert it).
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>

#include "containers/lists.h"

template <class List>
class BasicTable {
 public:
  using Item = typename List::Item;

  BasicTable(int32_t rows, int32_t cols) : rows_(rows), cols_(cols) {
    int64_t cells = static_cast<int64_t>(rows) * cols;
    for (int64_t i = 0; i < cells; ++i) cells_.Add(Item{});
  }

  int32_t RowCount() const { return rows_; }
  int32_t ColCount() const { return cols_; }

  Item Get(int32_t row, int32_t col) const {
    assert(row >= 0 && row < rows_ && col >= 0 && col < cols_);
    return cells_.Items(row * cols_ + col);
  }

  void Put(int32_t row, int32_t col, Item value) {
    assert(row >= 0 && col >= 0);
    while (row > rows_ - 1) AddRow();
    if (col > cols_ - 1) Widen(col + 1);
    cells_.Put(row * cols_ + col, value);
  }

  // Appends a copy of the last row, or a row of zeros to a table without rows.
  void AddRow() {
    if (rows_ == 0) {
      for (int32_t c = 0; c < cols_; ++c) cells_.Add(Item{});
    } else {
      int32_t last = (rows_ - 1) * cols_;
      for (int32_t c = 0; c < cols_; ++c) cells_.Add(cells_.Items(last + c));
    }
    ++rows_;
  }

  void AddCol() { Widen(cols_ + 1); }

  void FillRow(int32_t row, Item value) {
    for (int32_t c = 0; c < cols_; ++c) Put(row, c, value);
  }

  void FillCol(int32_t col, Item value) {
    for (int32_t r = 0; r < rows_; ++r) Put(r, col, value);
  }

  // The row's cells in column order, in a new list.
  std::unique_ptr<List> GetRow(int32_t row) const {
    auto list = std::make_unique<List>();
    for (int32_t c = 0; c < cols_; ++c) list->Add(Get(row, c));
    return list;
  }

  // The cell list, row by row.
  const List& Cells() const { return cells_; }

 private:
  // Rebuilds the cells at cols columns; every value keeps its row and column.
  // Built by appending, the new list already has the capacity a clone of it
  // would have, so it takes the old list's place as it is.
  void Widen(int32_t cols) {
    List widened;
    for (int32_t r = 0; r < rows_; ++r)
      for (int32_t c = 0; c < cols; ++c)
        widened.Add(c < cols_ ? cells_.Items(r * cols_ + c) : Item{});
    cells_ = std::move(widened);
    cols_ = cols;
  }

  int32_t rows_;
  int32_t cols_;
  List cells_;
};

using TTable = BasicTable<TExtendedList>;
using TLongIntTable = BasicTable<TLongIntList>;
