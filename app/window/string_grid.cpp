/*
 * Stores the grid's texts and shows them in a table view, with the model translating between grid
 * rows, which count the fixed row, and view rows, which do not. Reads and writes reach the whole
 * store, while shownRows_ limits what the view knows about, so code that needs an index calls
 * ShowRows first. User edits become commands pushed on the undo stack; the plain setters write to
 * the store and emit the change signals directly. Keyboard moves past the last shown row go
 * through AddRow, which reveals or appends rows.
 */
#include "app/window/string_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QUndoStack>
#include <algorithm>

#include "app/window/grid_undo.h"

namespace {

constexpr int kDefaultColWidth = 53;
constexpr int kDefaultRowHeight = 24;
// The one fixed row is shown as the header; view row v is grid row v + 1.
constexpr int32_t kFixedRows = 1;

}  // namespace

TStringGridModel::TStringGridModel(int32_t cols, int32_t rows, QObject* parent)
    : QAbstractTableModel(parent),
      cells_(cols, rows, 0, kFixedRows),
      shownRows_(std::min(AllViewRows(), kShownRows)) {}

int32_t TStringGridModel::AllViewRows() const {
  return std::max(0, cells_.RowCount() - kFixedRows);
}

// Only announces rows that the store already holds, and never hides any. The last row given to
// beginInsertRows is inclusive: going from 1,048,576 shown rows to 1,114,112 announces view rows
// 1,048,576 to 1,114,111.
void TStringGridModel::ShowRows(int32_t viewRows) {
  viewRows = std::min(viewRows, AllViewRows());
  if (viewRows <= shownRows_) return;
  beginInsertRows({}, shownRows_, viewRows - 1);
  shownRows_ = viewRows;
  endInsertRows();
}

bool TStringGridModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && shownRows_ < AllViewRows();
}

void TStringGridModel::fetchMore(const QModelIndex& parent) {
  if (!parent.isValid()) ShowRows(shownRows_ + kFetchRows);
}

// Takes grid rows, both ends included, and splits them between header and body. Rows 0 to 3 give a
// header signal and a data signal for view rows 0 to 2.
void TStringGridModel::CellsChanged(int32_t firstRow, int32_t lastRow) {
  if (firstRow < kFixedRows) emit headerDataChanged(Qt::Horizontal, 0, cells_.ColCount() - 1);
  firstRow = std::max(firstRow, kFixedRows);
  lastRow = std::min(lastRow, shownRows_ + kFixedRows - 1);  // rows not shown yet need no repaint
  if (firstRow <= lastRow)
    emit dataChanged(index(firstRow - kFixedRows, 0),
                     index(lastRow - kFixedRows, cells_.ColCount() - 1));
}

void TStringGridModel::SetCells(int32_t col, int32_t row, std::string text) {
  cells_.SetCells(col, row, std::move(text));
  if (row < kFixedRows) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else if (row - kFixedRows < shownRows_) {
    QModelIndex at = index(row - kFixedRows, col);
    emit dataChanged(at, at);
  }
}

// The data signal is skipped when no row is shown, since index(0, col) would then be invalid.
void TStringGridModel::ClearCol(int32_t col) {
  cells_.ClearCol(col);
  emit headerDataChanged(Qt::Horizontal, col, col);
  if (rowCount() > 0) emit dataChanged(index(0, col), index(rowCount() - 1, col));
}

// The store must change between the begin and end calls, and shownRows_ with it, or the view's row
// count would disagree with what was announced. With 1,000 view rows, all shown, one more is shown
// at once. With 1,048,576 all shown and a growth to 5,000,000, the limit is 1,048,576 + 65,536 =
// 1,114,112, and fetchMore brings the rest.
void TStringGridModel::SetRowCount(int32_t rows) {
  const int32_t viewRows = std::max(0, rows - kFixedRows);
  // A view that was shown every row is shown the new ones too, up to a
  // chunk more; one that was not yet keeps what it was shown.
  const int32_t shown =
      shownRows_ == AllViewRows()
          ? std::min(viewRows, std::max(shownRows_, kShownRows - kFetchRows) + kFetchRows)
          : std::min(viewRows, shownRows_);
  if (shown > shownRows_) {
    beginInsertRows({}, shownRows_, shown - 1);
    cells_.SetRowCount(rows);
    shownRows_ = shown;
    endInsertRows();
  } else if (shown < shownRows_) {
    beginRemoveRows({}, shown, shownRows_ - 1);
    cells_.SetRowCount(rows);
    shownRows_ = shown;
    endRemoveRows();
  } else {
    // What the view is shown stays the same, so a change among the hidden rows needs no row
    // signals.
    cells_.SetRowCount(rows);
  }
}

// The caller's variables receive the old store and name, so a second call with them reverses the
// first. The reset makes the view drop its indexes and row count. The name is swapped after it, so
// whoever listens to the reset still sees the old name, and whoever listens to SourceNameChanged
// already sees the new cells.
void TStringGridModel::SwapCells(TStringCells& cells, QString& name) {
  beginResetModel();
  std::swap(cells_, cells);
  shownRows_ = std::min(AllViewRows(), kShownRows);
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, cells_.ColCount() - 1);
  std::swap(sourceName_, name);
  if (sourceName_ != name) emit SourceNameChanged(sourceName_);
}

void TStringGridModel::SetSourceName(const QString& name) {
  if (name == sourceName_) return;
  sourceName_ = name;
  emit SourceNameChanged(sourceName_);
}

// The row count comes first so that rows added by the band exist before they are written. The
// band's texts lie flat, row by row: 12 texts in a grid of 4 columns make 3 rows, and with First =
// 5 they fill grid rows 5 to 7. Writing straight to cells_ lets one CellsChanged replace a signal
// for every cell.
void TStringGridModel::ApplyRowBand(const TRowBand& band) {
  SetRowCount(band.RowCount);
  const int32_t cols = cells_.ColCount();
  const int32_t rows = static_cast<int32_t>(band.Cells.size()) / cols;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t col = 0; col < cols; ++col)
      cells_.SetCells(col, band.First + i, band.Cells[i * cols + col]);
  CellsChanged(band.First, band.First + rows - 1);
}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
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
  const int32_t row = index.row() + kFixedRows;
  std::string text = value.toString().toStdString();
  // Without an undo stack the text is written directly and nothing is recorded.
  if (!undo_) {
    SetCells(index.column(), row, std::move(text));
    return true;
  }
  // An edit that leaves the text as it was counts as accepted but adds no undo step.
  if (text == cells_.CellRef(index.column(), row)) return true;
  TRowBand before = CopyRowBand(cells_, row, row + 1);
  TRowBand after = before;
  after.Cells[index.column()] = std::move(text);
  // QUndoStack::push runs the command's redo at once, so the cell is not written here as well.
  undo_->push(new TRowBandCommand(this, std::move(before), std::move(after), tr("Typing")));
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

// The initial row count is kept as minRows_, the least that ReplaceCells pads to. The stack must
// be given to the model, or typing would go unrecorded.
TStringGrid::TStringGrid(int32_t cols, int32_t rows, QWidget* parent)
    : QTableView(parent),
      model_(new TStringGridModel(cols, rows, this)),
      undo_(new QUndoStack(this)),
      minRows_(rows) {
  setModel(model_);
  model_->SetUndoStack(undo_);
  connect(model_, &TStringGridModel::SourceNameChanged, this, &TStringGrid::SourceNameChanged);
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

// Works on whole rows: before holds them as they are, after is the same band with the block laid
// over it. In a grid of 5 columns and 10 rows, a 3 by 3 block at column 3, row 9 gives lastRow 11,
// a new row count of 12 and a band of 15 texts. Its third column falls outside and is dropped. A
// block row shorter than the others leaves the cells to its right unchanged.
void TStringGrid::ChangeCells(int32_t col, int32_t row, const TCellBlock& block,
                              const QString& undoText) {
  // Nothing would be written, so no empty step lands on the undo stack.
  if (block.empty() || col >= ColCount()) return;
  const TStringCells& cells = model_->Cells();
  const int32_t lastRow = row + static_cast<int32_t>(block.size()) - 1;
  TRowBand before = CopyRowBand(cells, row, lastRow + 1);
  TRowBand after = before;
  after.RowCount = std::max(cells.RowCount(), lastRow + 1);
  after.Cells.resize(static_cast<size_t>(lastRow + 1 - row) * ColCount());
  for (size_t i = 0; i < block.size(); ++i)
    for (size_t j = 0; j < block[i].size() && col + static_cast<int32_t>(j) < ColCount(); ++j)
      after.Cells[i * ColCount() + col + j] = block[i][j];
  undo_->push(new TRowBandCommand(model_, std::move(before), std::move(after), undoText));
}

void TStringGrid::ReplaceCells(TStringCells cells, const QString& sourceName,
                               const QString& undoText) {
  if (cells.RowCount() < minRows_) cells.SetRowCount(minRows_);
  undo_->push(new TSwapCellsCommand(model_, std::move(cells), sourceName, undoText));
}

void TStringGrid::SelectCells(int32_t firstCol, int32_t firstRow, int32_t lastCol,
                              int32_t lastRow) {
  // index() gives an invalid index for rows not shown yet, so they are revealed first. The + 1
  // turns a view row into a count: grid row 5 is view row 4 and needs 5 rows.
  model_->ShowRows(std::max(firstRow, lastRow) - FixedRows() + 1);
  const QModelIndex first = model_->index(firstRow - FixedRows(), firstCol);
  const QModelIndex last = model_->index(lastRow - FixedRows(), lastCol);
  // Set before the range is selected, because changing the current index alters the selection too.
  setCurrentIndex(first);
  selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
  scrollTo(first);
}

QPoint TStringGrid::CurrentCell() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return {0, FixedRows()};
  return {current.column(), current.row() + FixedRows()};
}

void TStringGrid::CommitEdit() {
  if (state() != EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    // Committed before closing, while the editor still holds the text. NoHint then keeps the
    // current cell where it is.
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// Afterwards the view has at least one row more than before, which MoveDown and moveCursor rely on
// when they ask for the row after the last. A row appended here is not an undo step.
void TStringGrid::AddRow() {
  // The rows below the last one shown come first.
  if (model_->rowCount() < model_->AllViewRows())
    model_->ShowRows(model_->rowCount() + kFetchRows);
  else
    model_->SetRowCount(RowCount() + 1);
}

void TStringGrid::selectAll() {
  model_->ShowRows(model_->AllViewRows());
  QTableView::selectAll();
}

void TStringGrid::MoveDown() {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  if (current.row() == model_->rowCount() - 1) AddRow();
  setCurrentIndex(model_->index(current.row() + 1, current.column()));
}

void TStringGrid::WidenColumnsToText() {
  // The first rows tell the width: measuring a million would take long.
  constexpr int32_t kMeasuredRows = 1000;
  constexpr int kPadding = 8;
  const QFontMetrics metrics(font());
  const int32_t rows = std::min(RowCount(), kMeasuredRows);
  for (int32_t col = 0; col < ColCount(); ++col) {
    // Starting from the present width is what keeps columns from narrowing. A column 53 wide with
    // a text of 60 pixels becomes 68. Row 0 is measured too, so header texts count.
    int width = columnWidth(col);
    for (int32_t row = 0; row < rows; ++row)
      width = std::max(width, metrics.horizontalAdvance(Cells(col, row)) + kPadding);
    setColumnWidth(col, width);
  }
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveEnd && (modifiers & Qt::ControlModifier)) {
    // Searches the store upwards, so rows not shown yet are found as well. With 500 rows and the
    // last text in row 120, it shows 120 view rows and returns view row 119. In a grid without
    // text it stops at the first row below the header.
    int32_t last = RowCount() - 1;
    while (last > FixedRows()) {
      bool blank = true;
      for (int32_t col = 0; col < ColCount() && blank; ++col)
        blank = model_->Cells().CellRef(col, last).empty();
      if (!blank) break;
      --last;
    }
    model_->ShowRows(last - FixedRows() + 1);
    return model_->index(std::max(last - FixedRows(), 0), ColCount() - 1);
  }
  const QModelIndex current = currentIndex();
  const bool atLastCell = current.isValid() && current.row() == model_->rowCount() - 1 &&
                          current.column() == model_->columnCount() - 1;
  if (action == MoveNext && atLastCell) {
    AddRow();
    return model_->index(current.row() + 1, 0);
  }
  return QTableView::moveCursor(action, modifiers);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Keypad Enter carries KeypadModifier, so that one is ignored; Enter with Shift, Ctrl or Alt is
  // left to the base class.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (enter && plain && state() != EditingState) {
    MoveDown();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Enter in the cell editor ends the edit and moves down, like Enter outside it.
  QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                      ? QAbstractItemDelegate::NoHint
                                      : hint);
  // Other hints reach the base class unchanged. For Tab it asks moveCursor for the next cell, so
  // Tab while editing the last cell adds a row too.
  if (hint == QAbstractItemDelegate::SubmitModelCache) MoveDown();
}
