#include "app/window/string_grid.h"

#include <QHeaderView>
#include <algorithm>

namespace {

constexpr int kDefaultColWidth = 53;
constexpr int kDefaultRowHeight = 24;
// The one fixed row is shown as the header; view row v is grid row v + 1.
constexpr int32_t kFixedRows = 1;

}  // namespace

TStringGridModel::TStringGridModel(int32_t cols, int32_t rows, QObject* parent)
    : QAbstractTableModel(parent), cells_(cols, rows, 0, kFixedRows) {}

void TStringGridModel::SetCells(int32_t col, int32_t row, std::string text) {
  cells_.SetCells(col, row, std::move(text));
  if (row < kFixedRows) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    QModelIndex at = index(row - kFixedRows, col);
    emit dataChanged(at, at);
  }
}

void TStringGridModel::ClearCol(int32_t col) {
  cells_.ClearCol(col);
  emit headerDataChanged(Qt::Horizontal, col, col);
  if (rowCount() > 0) emit dataChanged(index(0, col), index(rowCount() - 1, col));
}

void TStringGridModel::SetRowCount(int32_t rows) {
  beginResetModel();
  cells_.SetRowCount(rows);
  endResetModel();
}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, cells_.RowCount() - kFixedRows);
}

int TStringGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cells_.ColCount();
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::fromStdString(cells_.CellRef(index.column(), index.row() + kFixedRows));
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  SetCells(index.column(), index.row() + kFixedRows, value.toString().toStdString());
  return true;
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || cells_.RowCount() < kFixedRows)
    return {};
  return QString::fromStdString(cells_.CellRef(section, 0));
}

TStringGrid::TStringGrid(int32_t cols, int32_t rows, QWidget* parent)
    : QTableView(parent), model_(new TStringGridModel(cols, rows, this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setShowGrid(true);

  QHeaderView* header = horizontalHeader();
  header->setDefaultSectionSize(kDefaultColWidth);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setHighlightSections(false);
  header->setSectionsClickable(false);

  // No fixed column; fixed-height rows keep scrolling through long grids cheap.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
}

QString TStringGrid::Cells(int32_t col, int32_t row) const {
  return QString::fromStdString(model_->Cells().CellRef(col, row));
}

void TStringGrid::SetCells(int32_t col, int32_t row, const QString& text) {
  model_->SetCells(col, row, text.toStdString());
}

void TStringGrid::ClearCol(int32_t col) { model_->ClearCol(col); }

void TStringGrid::SetRowCount(int32_t rows) { model_->SetRowCount(rows); }
