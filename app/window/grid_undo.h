// Undoable changes to the grid's cells.
//
// Two kinds, both applied through the grid's model so the view follows:
//  - TRowBandCommand: a band of whole rows and the grid's row count, as they
//    were and as they become (typing into a cell, a paste, Delete). The band
//    covers every row that changes, the rows a paste adds included, so
//    putting the old band back and cutting the grid to its old row count
//    restores it exactly.
//  - TSwapCellsCommand: the whole store, and the name of where it came from,
//    exchanged with another (opening a file, "Clear"); undo and redo both
//    swap, so a million rows cost nothing to move back and forth.
#pragma once

#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <string>
#include <vector>

#include "app/plot/grid_cells.h"

class TStringGridModel;

// Rows First .. First + (Cells.size() / columns) - 1 of a grid of RowCount
// rows, row by row.
struct TRowBand {
  int32_t First = 0;
  int32_t RowCount = 0;
  std::vector<std::string> Cells;
};

// Rows first .. last - 1 of cells (those that exist), and its row count.
TRowBand CopyRowBand(const TStringCells& cells, int32_t first, int32_t last);

class TRowBandCommand : public QUndoCommand {
 public:
  TRowBandCommand(TStringGridModel* model, TRowBand before, TRowBand after, const QString& text);
  void undo() override;
  void redo() override;

 private:
  TStringGridModel* model_;
  TRowBand before_;
  TRowBand after_;
};

class TSwapCellsCommand : public QUndoCommand {
 public:
  TSwapCellsCommand(TStringGridModel* model, TStringCells other, QString otherName,
                    const QString& text);
  void undo() override { Swap(); }
  void redo() override { Swap(); }

 private:
  void Swap();
  TStringGridModel* model_;
  TStringCells other_;
  QString otherName_;
};
