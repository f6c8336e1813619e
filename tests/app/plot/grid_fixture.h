// Grids for the grid-reading tests, shaped like the window's: 3 columns,
// 100 rows, one fixed title row, with the given rows written from row 0 on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/plot/grid_cells.h"

using Rows = std::vector<std::vector<std::string>>;

inline TStringCells Grid(const Rows& rows, int32_t cols = 3, int32_t rowCount = 100,
                         int32_t fixedCols = 0, int32_t fixedRows = 1) {
  TStringCells grid(cols, rowCount, fixedCols, fixedRows);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      grid.SetCells(static_cast<int32_t>(c), static_cast<int32_t>(r), rows[r][c]);
  return grid;
}

inline const Rows kDefaultRows = {
    {"X", "Y", "Value"}, {"0", "0", "0"},   {"100", "0", "0"},
    {"100", "100", "0"}, {"0", "100", "0"}, {"50", "50", "1000"},
};
