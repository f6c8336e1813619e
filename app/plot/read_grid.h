// Reading the grid: from cell texts to a table of numbers.
//
// ReadGridTable reads the filled block that starts at the first non-fixed
// cell: as many columns as the first data row has filled cells from its left
// end, as many rows as the first data column has filled cells from its top.
// Every cell inside the block is parsed (row by row, left to right, so the
// first bad cell in that order is the one reported); nothing outside it is
// read. The whole grid is read before anything else happens, so the grid may
// change while the triangulation lets the window handle events.
#pragma once

#include <memory>

#include "app/plot/grid_cells.h"
#include "containers/tables.h"

// Table cell (i, j) holds the number in grid cell (FixedCols + j, FixedRows + i).
// Throws EConvertError for a cell inside the block that is not a number.
std::unique_ptr<TTable> ReadGridTable(const TGridCells& grid);
