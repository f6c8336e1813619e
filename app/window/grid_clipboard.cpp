#include "app/window/grid_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <algorithm>

#include "platform/decimal_separator.h"

namespace {

// The rectangle around the selection, in grid cells; empty without one.
QRect SelectedCells(const TStringGrid& grid) {
  QRect box;
  for (const QItemSelectionRange& range : grid.selectionModel()->selection())
    box |= QRect(QPoint(range.left(), range.top() + grid.FixedRows()),
                 QPoint(range.right(), range.bottom() + grid.FixedRows()));
  return box;
}

QChar CellSeparator(const QString& text) {
  if (text.contains('\t')) return '\t';
  if (text.contains(';')) return ';';
  if (platform::DecimalSeparator() != ',') return ',';
  return QChar();  // one cell per line
}

}  // namespace

TCellBlock ParseClipboardText(const QString& text) {
  QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  const QChar separator = CellSeparator(text);
  TCellBlock block;
  block.reserve(lines.size());
  for (const QString& line : lines) {
    std::vector<std::string> row;
    const QStringList cells = separator.isNull() ? QStringList{line} : line.split(separator);
    for (const QString& cell : cells) row.push_back(cell.toStdString());
    block.push_back(std::move(row));
  }
  return block;
}

QString ClipboardText(const TCellBlock& block) {
  QString text;
  for (const std::vector<std::string>& row : block) {
    for (size_t col = 0; col < row.size(); ++col) {
      if (col > 0) text += '\t';
      text += QString::fromStdString(row[col]);
    }
    text += '\n';
  }
  return text;
}

void CopyGridSelection(TStringGrid& grid) {
  const QRect box = SelectedCells(grid);
  if (box.isEmpty()) return;
  TCellBlock block;
  for (int row = box.top(); row <= box.bottom(); ++row) {
    std::vector<std::string>& cells = block.emplace_back();
    for (int col = box.left(); col <= box.right(); ++col) cells.push_back(grid.CellSource().CellRef(col, row));
  }
  QApplication::clipboard()->setText(ClipboardText(block));
}

int PasteIntoGrid(TStringGrid& grid) {
  const TCellBlock block = ParseClipboardText(QApplication::clipboard()->text());
  if (block.empty()) return 0;
  const QPoint at = grid.CurrentCell();
  size_t width = 0;
  for (const auto& row : block) width = std::max(width, row.size());
  grid.ChangeCells(at.x(), at.y(), block, QObject::tr("Paste"));
  const int lastCol = std::min<int>(grid.ColCount() - 1, at.x() + static_cast<int>(width) - 1);
  grid.SelectCells(at.x(), at.y(), lastCol, at.y() + static_cast<int>(block.size()) - 1);
  return std::max(0, at.x() + static_cast<int>(width) - grid.ColCount());
}

void DeleteGridSelection(TStringGrid& grid) {
  const QRect box = SelectedCells(grid);
  if (box.isEmpty()) return;
  // Rows are written whole; cells outside the box keep their text.
  TCellBlock block;
  for (int row = box.top(); row <= box.bottom(); ++row) {
    std::vector<std::string>& cells = block.emplace_back();
    for (int col = 0; col < grid.ColCount(); ++col)
      cells.push_back(col >= box.left() && col <= box.right() ? std::string()
                                                               : grid.CellSource().CellRef(col, row));
  }
  grid.ChangeCells(0, box.top(), block, QObject::tr("Delete"));
}
