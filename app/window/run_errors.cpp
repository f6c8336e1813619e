#include "app/window/run_errors.h"

#include "app/plot/run_failure.h"
#include "app/window/handler_errors.h"
#include "app/window/string_grid.h"

namespace {

// Selects cell (col, row) of the grid, a data cell below the fixed row.
void SelectCell(TStringGrid& grid, int32_t col, int32_t row) {
  const QModelIndex index = grid.model()->index(row - grid.FixedRows(), col);
  if (!index.isValid()) return;
  grid.setCurrentIndex(index);
  grid.scrollTo(index);
}

}  // namespace

void ThrowExplainedRunError(const std::exception& error, TStringGrid& grid,
                            const QString& countText) {
  const TRunFailureHint hint =
      ExplainRunFailure(grid.CellSource(), countText.toStdString(), error.what());
  if (hint.Row >= 0) SelectCell(grid, hint.Col, hint.Row);
  throw EExplainedError(error.what(), hint.Hint);
}
