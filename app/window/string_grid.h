// TStringGrid: the data grid, a table of text cells addressed (column, row).
//
// The cells live in one flat TStringCells store behind a QAbstractTableModel,
// so the view only ever touches the rows on screen and a grid of hundreds of
// thousands of rows stays quick. Row 0 is the one fixed row: for the program
// it is a row of cells like the others, on screen it is the column header.
// There is no fixed column. Cells are edited in place; one rectangular range
// can be selected.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <cstdint>

#include "app/plot/grid_cells.h"

class TStringGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TStringGridModel(int32_t cols, int32_t rows, QObject* parent);

  const TStringCells& Cells() const { return cells_; }
  void SetCells(int32_t col, int32_t row, std::string text);
  void ClearCol(int32_t col);
  void SetRowCount(int32_t rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TStringCells cells_;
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
  const TGridCells& CellSource() const { return model_->Cells(); }

 private:
  TStringGridModel* model_;
};
