// Inserting and deleting whole rows of the grid, as a spreadsheet does:
// the rows below move up or down, and the step is undone as one.
#pragma once

#include "app/window/string_grid.h"

// Inserts empty rows above the selected rows, as many as are selected.
void InsertGridRows(TStringGrid& grid);
// Deletes the selected rows; the grid keeps its minimum row count.
void DeleteGridRows(TStringGrid& grid);
