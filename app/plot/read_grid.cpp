#include "app/plot/read_grid.h"

#include <string>

#include "app/plot/parse_number.h"

std::unique_ptr<TTable> ReadGridTable(const TGridCells& grid) {
  const int32_t f = grid.FixedCols();
  const int32_t g = grid.FixedRows();

  int32_t cols = 0;
  while (!IsEmptyCell(grid, f + cols, g) && cols < grid.ColCount()) ++cols;
  int32_t rows = 0;
  while (!IsEmptyCell(grid, f, g + rows) && rows < grid.RowCount()) ++rows;

  auto table = std::make_unique<TTable>(rows, cols);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j)
      table->Put(i, j, ParseNumber(CellOrEmpty(grid, f + j, g + i)));
  return table;
}
