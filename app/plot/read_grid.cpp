/*
 * Turns the filled block of cell texts into a new table of numbers, shifting table indices past
 * the fixed columns and rows of the grid.
 */
#include "app/plot/read_grid.h"

#include <string>

#include "app/plot/parse_number.h"

std::unique_ptr<TTable> ReadGridTable(const TGridCells& grid) {
  const int32_t f = grid.FixedCols();
  const int32_t g = grid.FixedRows();

  const TGridBlock block = FindGridBlock(grid);

  auto table = std::make_unique<TTable>(block.Rows, block.Cols);
  for (int32_t i = 0; i < block.Rows; ++i)
    for (int32_t j = 0; j < block.Cols; ++j)
      table->Put(i, j, ParseNumber(CellOrEmpty(grid, f + j, g + i)));
  return table;
}
