// TStringGrid: the data grid, a table of text cells addressed (column, row).
//
// The cells live in one flat TStringCells store behind a QAbstractTableModel,
// so the view only ever touches the rows on screen and a grid of a million
// rows stays quick. The view is shown the rows in chunks: up to kShownRows
// at once, and kFetchRows more each time it scrolls to the end of those
// (the model's fetchMore), because the view keeps an entry for every row it
// is shown, and handing it ten million at once would stall the window for
// a second. Selecting a cell, Ctrl+End and Select All show the rows they
// need first; the program itself always sees every row (CellSource()). Row 0 is the one fixed row:
// for the program it is a row of cells like the others, on screen it is the column header. There is
// no fixed column. Cells are edited in place; one rectangular range can be selected.
//
// The grid never has fewer rows than it was made with and grows as needed:
// Tab from the last cell and Enter on the last row add a row instead of
// wrapping to the top (Enter moves down a row, as in a spreadsheet), and a
// paste adds the rows it needs. Typing, paste, Delete, loading new cells and
// "Clear" can be undone (UndoStack()); the plain cell setters used by the
// program itself are not recorded.
//
// The grid also knows where its cells came from (SourceName(): a data file's
// name, empty for cells typed or built in), for the window's title. Taking
// new cells takes their name in the same undoable step, so that undoing a
// load brings back the name as well as the cells.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <cstdint>
#include <string>
#include <vector>

#include "app/plot/grid_cells.h"

class QUndoStack;
struct TRowBand;

// A rectangle of cell texts, row by row.
using TCellBlock = std::vector<std::vector<std::string>>;

// Rows shown to the view at once (a grid loaded, grown or replaced), and
// the rows more that each fetch shows.
inline constexpr int32_t kShownRows = 1 << 20;
inline constexpr int32_t kFetchRows = 1 << 16;

class TStringGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TStringGridModel(int32_t cols, int32_t rows, QObject* parent);

  const TStringCells& Cells() const { return cells_; }
  void SetCells(int32_t col, int32_t row, std::string text);
  void ClearCol(int32_t col);
  // Rows are added or cut at the bottom; added rows are empty.
  void SetRowCount(int32_t rows);
  // Exchanges the whole store with cells (same columns and fixed cells),
  // and the source name with name.
  void SwapCells(TStringCells& cells, QString& name);
  const QString& SourceName() const { return sourceName_; }
  void SetSourceName(const QString& name);
  void ApplyRowBand(const TRowBand& band);
  void SetUndoStack(QUndoStack* undo) { undo_ = undo; }
  // Shows the view at least viewRows rows (all there are, at most).
  void ShowRows(int32_t viewRows);
  // Every row below the fixed one: what the view is shown in the end.
  int32_t AllViewRows() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Typing into a cell: recorded for undo.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The view scrolled to the end of the rows it was shown.
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  void SourceNameChanged(const QString& name);

 private:
  void CellsChanged(int32_t firstRow, int32_t lastRow);

  TStringCells cells_;
  int32_t shownRows_;  // the rows the view has been shown (rowCount())
  QString sourceName_;
  QUndoStack* undo_ = nullptr;
};

class TStringGrid : public QTableView {
  Q_OBJECT
 public:
  TStringGrid(int32_t cols, int32_t rows, QWidget* parent);

  int32_t ColCount() const { return model_->Cells().ColCount(); }
  int32_t RowCount() const { return model_->Cells().RowCount(); }
  int32_t FixedCols() const { return model_->Cells().FixedCols(); }
  int32_t FixedRows() const { return model_->Cells().FixedRows(); }

  QString Cells(int32_t col, int32_t row) const;
  void SetCells(int32_t col, int32_t row, const QString& text);
  // Empties every cell of column col, the fixed row included.
  void ClearCol(int32_t col);
  // New rows at the bottom are empty.
  void SetRowCount(int32_t rows);

  // The cells for the grid reader.
  const TStringCells& CellSource() const { return model_->Cells(); }

  QUndoStack* UndoStack() const { return undo_; }
  // Writes block with its top-left corner at cell (col, row), growing the
  // grid as needed; columns beyond the grid's are left out. Undoable.
  void ChangeCells(int32_t col, int32_t row, const TCellBlock& block, const QString& undoText);
  // Takes cells (padded to the grid's minimum row count) in place of the
  // grid's, and sourceName as the grid's, as one undoable step.
  void ReplaceCells(TStringCells cells, const QString& sourceName, const QString& undoText);
  const QString& SourceName() const { return model_->SourceName(); }
  // Names where the cells are now kept (a file saved); not an undoable step.
  void SetSourceName(const QString& name) { model_->SetSourceName(name); }
  // Selects the cells of rows first .. last (grid rows, 1 and up) in columns
  // firstCol .. lastCol and shows the first.
  void SelectCells(int32_t firstCol, int32_t firstRow, int32_t lastCol, int32_t lastRow);
  // The grid cell of the current index (row 1 and up); (0, 1) when none.
  QPoint CurrentCell() const;
  // Ends an edit in progress, keeping what was typed.
  void CommitEdit();
  // Widens the columns that are too narrow for the texts of the first rows
  // (whole coordinates, not "73438…"); columns never narrow.
  void WidenColumnsToText();
  // Every row, the ones not shown yet included.
  void selectAll() override;

 signals:
  void SourceNameChanged(const QString& name);

 protected:
  // Ctrl+End goes to the last row that holds text, as in a spreadsheet.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  // Moves the current cell one row down, adding a row below the last.
  void MoveDown();
  void AddRow();

  TStringGridModel* model_;
  QUndoStack* undo_;
  int32_t minRows_;
};
