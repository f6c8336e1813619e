/*
 * Inserts and deletes rows by building a changed copy of the whole store with MovedRows and
 * handing it to ReplaceCells under the same source name. Both commands commit the open edit first,
 * so the copy is made from the cells as they stand after it.
 */
#include "app/window/grid_rows.h"

#include <QItemSelectionModel>
#include <QObject>
#include <algorithm>

namespace {

// The grid rows (1 and up) of the selection, or of the current cell.
std::pair<int32_t, int32_t> SelectedRows(const TStringGrid& grid) {
  // The current row starts the range and the selection widens it, so there is at least one row
  // even with nothing selected.
  int32_t first = grid.CurrentCell().y();
  int32_t last = first;
  for (const QItemSelectionRange& range : grid.selectionModel()->selection()) {
    first = std::min(first, range.top() + grid.FixedRows());
    last = std::max(last, range.bottom() + grid.FixedRows());
  }
  return {first, last};
}

// cells with rows first .. first + count - 1 taken out (count < 0: -count
// empty rows put in at first).
TStringCells MovedRows(const TStringCells& cells, int32_t first, int32_t count) {
  const int32_t rows = cells.RowCount() - count;
  TStringCells moved(cells.ColCount(), rows, cells.FixedCols(), cells.FixedRows());
  for (int32_t row = 0; row < rows; ++row) {
    // Maps a new row to its old one. Deleting 2 rows at 3 fills new row 3 from old row 5;
    // inserting 2 there maps rows 3 and 4 to 1 and 2, which are skipped and stay empty, and row 5
    // to 3.
    const int32_t from = row < first ? row : row + count;
    if (from < first && row >= first) continue;  // an inserted row
    for (int32_t col = 0; col < cells.ColCount(); ++col)
      moved.SetCells(col, row, cells.CellRef(col, from));
  }
  return moved;
}

}  // namespace

void InsertGridRows(TStringGrid& grid) {
  grid.CommitEdit();
  const auto [first, last] = SelectedRows(grid);
  const int32_t count = last - first + 1;
  grid.ReplaceCells(MovedRows(grid.CellSource(), first, -count), grid.SourceName(),
                    QObject::tr("Insert %n row(s)", nullptr, count));
  grid.SelectCells(0, first, grid.ColCount() - 1, last);
}

void DeleteGridRows(TStringGrid& grid) {
  grid.CommitEdit();
  const auto [first, last] = SelectedRows(grid);
  const int32_t count = last - first + 1;
  grid.ReplaceCells(MovedRows(grid.CellSource(), first, count), grid.SourceName(),
                    QObject::tr("Delete %n row(s)", nullptr, count));
  grid.SelectCells(0, first, 0, first);
}
