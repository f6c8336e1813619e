/*
 * Holds the two undo commands of the grid, which change cells through the model. QUndoStack calls
 * redo() when a command is pushed, so pushing also makes the change. The commands do not own the
 * model, which must outlive them.
 */
#include "app/window/grid_undo.h"

#include <algorithm>

#include "app/window/string_grid.h"

TRowBand CopyRowBand(const TStringCells& cells, int32_t first, int32_t last) {
  // RowCount is the full count, not the band's: rows 8 to 11 of a 10-row grid give rows 8 and 9
  // with RowCount 10.
  TRowBand band{first, cells.RowCount(), {}};
  last = std::min(last, cells.RowCount());
  for (int32_t row = first; row < last; ++row)
    for (int32_t col = 0; col < cells.ColCount(); ++col)
      band.Cells.push_back(cells.CellRef(col, row));
  return band;
}

TRowBandCommand::TRowBandCommand(TStringGridModel* model, TRowBand before, TRowBand after,
                                 const QString& text)
    : QUndoCommand(text), model_(model), before_(std::move(before)), after_(std::move(after)) {}

void TRowBandCommand::undo() { model_->ApplyRowBand(before_); }
void TRowBandCommand::redo() { model_->ApplyRowBand(after_); }

TSwapCellsCommand::TSwapCellsCommand(TStringGridModel* model, TStringCells other, QString otherName,
                                     const QString& text)
    : QUndoCommand(text),
      model_(model),
      other_(std::move(other)),
      otherName_(std::move(otherName)) {}

void TSwapCellsCommand::Swap() { model_->SwapCells(other_, otherName_); }
