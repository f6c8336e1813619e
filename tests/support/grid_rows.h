// Grids built from rows of texts for the grid-reading and file tests, shaped
// like the window's: 3 columns, 100 rows, one fixed title row, with the given
// rows written from row 0 on (the titles first).
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "app/plot/default_data.h"
#include "app/plot/grid_cells.h"

namespace test_support {

using Rows = std::vector<std::vector<std::string>>;

inline TStringCells Grid(const Rows& rows, int32_t cols = 3, int32_t rowCount = 100,
                         int32_t fixedCols = 0, int32_t fixedRows = 1) {
  TStringCells grid(cols, rowCount, fixedCols, fixedRows);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      grid.SetCells(static_cast<int32_t>(c), static_cast<int32_t>(r), rows[r][c]);
  return grid;
}

// The window's default data, titles first.
inline const Rows kDefaultRows = [] {
  Rows rows;
  for (const auto& row : kDefaultData) rows.emplace_back(std::begin(row), std::end(row));
  return rows;
}();

}  // namespace test_support
