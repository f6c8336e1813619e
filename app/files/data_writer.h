// Writing the grid's points as a data file that reads back to the same cells.
//
// DataFileText(cells) gives the text of a file that ReadDataText (with the
// program's decimal separator, or detecting it) reads back to exactly the
// texts of rows 1 to the last row that holds anything:
//  - one line per row, "\n" line ends; the first line is the header of the
//    titles in row 0 (X, Y, Value when the first title would read as a
//    number, since the reader would take it for a point);
//  - fields are separated by ',' or, when the program's decimal separator is
//    ',', by ';';
//  - a field is quoted when it is empty, has blanks at either end, or holds a
//    separator or a quote, so its text comes back character for character.
// A row the reader would refuse is refused here first: a data cell that is
// not a number, an empty one included (an empty row in the middle too),
// throws EUnsavableCell naming the cell.
#pragma once

#include <cstdint>
#include <string>

#include "app/files/data_file.h"
#include "app/plot/grid_cells.h"

class EUnsavableCell : public EDataFileError {
 public:
  EUnsavableCell(const std::string& message, int32_t col, int32_t row)
      : EDataFileError(message), Col(col), Row(row) {}
  int32_t Col;
  int32_t Row;
};

// The last row (from 1) that holds a non-empty cell; 0 when there is none.
int32_t LastFilledRow(const TGridCells& cells);

std::string DataFileText(const TGridCells& cells);
