// Explaining a failed plot run in one more line.
//
// A run fails with terse messages ("Invalid floating point operation") that
// say what went wrong in the arithmetic, not in the data. ExplainRunFailure
// looks again at what the run read, the grid and the count text, and where
// the cause is plain it names it in one line and points at the cell:
//
//   a cell that is not a number      "Row 7, column Y"
//   the count is not a number        "The number of levels must be a number"
//   the count is below 1             "The number of levels must be at least 1"
//   the count is beyond 32 bits      "The number of levels must be at most 2147483647"
//   one or two distinct points       "Fewer than three distinct points"
//   all points on one X or one Y     "All points lie on one line"
//
// Each explanation is checked against the message the run raised (a cell's
// explanation only when its text gives exactly that message, and so on), so
// a grid edited while the run was computing gets no hint rather than a wrong
// one. The message itself is never changed here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/plot/grid_cells.h"

struct TRunFailureHint {
  std::string Hint;  // empty when the cause is not known
  // The grid cell (column, row) at fault, or -1, -1.
  int32_t Col = -1;
  int32_t Row = -1;
};

// The hint for a run of grid and countText that failed with message.
TRunFailureHint ExplainRunFailure(const TGridCells& grid, std::string_view countText,
                                  std::string_view message);

// The name of a data column in hints: "X", "Y" or "Value".
std::string DataColumnName(int32_t col);
