// What a run leaves unread in the grid.
//
// A run reads the rows from 1 down to the first empty X cell (the gap);
// anything typed in or below the gap row is not plotted. The status bar says
// so after the run, behind what the run plotted: "Plotted 120 points, 230
// triangles, 9 levels in 0.12 s; rows 123 to 140 after the empty row 122 were
// not read".
#pragma once

#include <QString>
#include <cstdint>

#include "app/plot/grid_cells.h"

struct TUnreadRows {
  int32_t Points = 0;  // rows read
  int32_t GapRow = 0;  // the first row with an empty X cell; 0 when the grid ends first
  int32_t First = 0;   // the first and last rows from GapRow on that hold any text; 0: none
  int32_t Last = 0;
};

// Calls the message pump every so often, holding the user's input.
TUnreadRows FindUnreadRows(const TGridCells& cells);

// "rows 123 to 140 after the empty row 122 were not read"; empty when every
// row that holds text was read.
QString UnreadRowsNote(const TUnreadRows& unread);
