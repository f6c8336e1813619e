// The grid of text cells as the grid reader sees it.
//
// TGridCells is the read-only view that ReadGridTable and BuildMesh take, so
// the window's grid, a file read on the command line and tests all feed the
// same reader. TStringCells is its plain implementation: every cell a string,
// kept row by row in one flat store, so a grid of hundreds of thousands of
// rows stays one allocation of small strings.
// Cells are addressed (column, row); row 0 .. FixedRows() - 1 and column
// 0 .. FixedCols() - 1 are the fixed (title) cells.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

class TGridCells {
 public:
  virtual ~TGridCells() = default;
  virtual int32_t ColCount() const = 0;
  virtual int32_t RowCount() const = 0;
  virtual int32_t FixedCols() const = 0;
  virtual int32_t FixedRows() const = 0;
  // The text of cell (col, row); both lie inside the grid.
  virtual std::string Cells(int32_t col, int32_t row) const = 0;
};

// A cell beyond the grid's last column or row reads as empty.
inline std::string CellOrEmpty(const TGridCells& grid, int32_t col, int32_t row) {
  if (col >= grid.ColCount() || row >= grid.RowCount()) return {};
  return grid.Cells(col, row);
}

inline bool IsEmptyCell(const TGridCells& grid, int32_t col, int32_t row) {
  return CellOrEmpty(grid, col, row).empty();
}

// The filled block the grid reader takes: the columns of the first data row
// and the rows of the first data column, each up to the first empty cell.
struct TGridBlock {
  int32_t Cols = 0;
  int32_t Rows = 0;
};

// afterRow(rows) runs after each row counted (a reader that serves the
// window while it counts hundreds of thousands of rows).
template <typename AfterRow>
TGridBlock FindGridBlock(const TGridCells& grid, AfterRow afterRow) {
  const int32_t f = grid.FixedCols();
  const int32_t g = grid.FixedRows();
  TGridBlock block;
  while (block.Cols < grid.ColCount() && !IsEmptyCell(grid, f + block.Cols, g)) ++block.Cols;
  while (block.Rows < grid.RowCount() && !IsEmptyCell(grid, f, g + block.Rows))
    afterRow(++block.Rows);
  return block;
}

inline TGridBlock FindGridBlock(const TGridCells& grid) {
  return FindGridBlock(grid, [](int32_t) {});
}

class TStringCells : public TGridCells {
 public:
  TStringCells(int32_t cols, int32_t rows, int32_t fixedCols, int32_t fixedRows)
      : cols_(cols),
        rows_(rows),
        fixedCols_(fixedCols),
        fixedRows_(fixedRows),
        cells_(static_cast<size_t>(cols) * rows) {}

  int32_t ColCount() const override { return cols_; }
  int32_t RowCount() const override { return rows_; }
  int32_t FixedCols() const override { return fixedCols_; }
  int32_t FixedRows() const override { return fixedRows_; }

  std::string Cells(int32_t col, int32_t row) const override { return cells_[Slot(col, row)]; }
  const std::string& CellRef(int32_t col, int32_t row) const { return cells_[Slot(col, row)]; }
  void SetCells(int32_t col, int32_t row, std::string text) {
    cells_[Slot(col, row)] = std::move(text);
  }

  // Room for rows rows, taken now and filled only as rows are added: a
  // store that grows row by row up to there is never moved.
  void ReserveRows(int32_t rows) { cells_.reserve(static_cast<size_t>(cols_) * rows); }

  // Rows added at the bottom are empty; rows cut off are lost.
  void SetRowCount(int32_t rows) {
    assert(rows >= 0);
    cells_.resize(static_cast<size_t>(cols_) * rows);
    rows_ = rows;
  }

  // Empties every cell of column col, from the last row up to row 0.
  void ClearCol(int32_t col) {
    for (int32_t row = rows_ - 1; row >= 0; --row) cells_[Slot(col, row)].clear();
  }

 private:
  size_t Slot(int32_t col, int32_t row) const {
    assert(col >= 0 && col < cols_ && row >= 0 && row < rows_);
    return static_cast<size_t>(row) * cols_ + col;
  }

  int32_t cols_, rows_, fixedCols_, fixedRows_;
  std::vector<std::string> cells_;
};
