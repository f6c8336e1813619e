/*
 * Moves blocks of cells between the clipboard and the grid. Copy takes the rectangle around the
 * selection and joins it with tabs; paste splits the text into a TCellBlock, has ReadPointBlock
 * normalise it when a row has three cells or more, and then writes it with one ChangeCells call.
 * Parsing is finished before the grid is touched, so an EPasteError leaves the cells as they were.
 */
#include "app/window/grid_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/files/data_file.h"
#include "app/plot/fast_parse_number.h"
#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"

namespace {

// The rectangle around the selection, in grid cells; empty without one.
QRect SelectedCells(const TStringGrid& grid) {
  // Selection ranges count rows below the fixed ones, hence the added FixedRows(). The union also
  // spans gaps: ranges in columns 0 and 2 give a box that includes column 1.
  QRect box;
  for (const QItemSelectionRange& range : grid.selectionModel()->selection())
    box |= QRect(QPoint(range.left(), range.top() + grid.FixedRows()),
                 QPoint(range.right(), range.bottom() + grid.FixedRows()));
  return box;
}

QChar CellSeparator(const QString& text) {
  if (text.contains('\t')) return '\t';
  if (text.contains(';')) return ';';
  // With a decimal comma, splitting at commas would cut 1,5 into two cells.
  if (platform::DecimalSeparator() != ',') return ',';
  return QChar();  // one cell per line
}

// line's cells at separator; a cell in double quotes keeps separators.
QStringList SplitCells(const QString& line, QChar separator) {
  if (separator.isNull()) return {line};
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (const QChar c : line) {
    // The quote mark switches the state and is still added to the cell below, so the quotes stay
    // in the result: "a;b";2 at semicolons gives "a;b" and 2.
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) {
      cells << cell;
      cell.clear();
    } else {
      cell += c;
    }
  }
  cells << cell;
  return cells;
}

const char* const kColumnNames[] = {"X", "Y", "Value"};

// The cell as a number written with the program's separator, read with
// mark; nothing when it is not one. An empty cell stays empty.
std::optional<std::string> PointCell(const std::string& cell, char mark) {
  const char program = platform::DecimalSeparator();
  // Blanks are trimmed outside the quotes first and again after FieldText, for those that stood
  // inside them.
  std::string text =
      QString::fromStdString(FieldText(QString::fromStdString(cell).trimmed().toStdString()))
          .trimmed()
          .toStdString();
  if (text.empty()) return text;
  if (mark != program) {
    // A text that already holds the program's mark is refused before the replacement. Otherwise
    // 1.5 would pass as a number while reading with a comma, and the two readings could not be
    // told apart.
    if (text.find(program) != std::string::npos) return std::nullopt;
    std::replace(text.begin(), text.end(), mark, program);
  }
  long double ignored;
  if (!TryFastParseNumber(text, ignored)) return std::nullopt;
  return text;
}

// A row without cells counts as blank too, which lets ReadWithMark use the first cell of the
// remaining rows without a size check.
bool IsBlankRow(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) {
    return QString::fromStdString(cell).trimmed().isEmpty();
  });
}

// The block's points read with mark; throws EPasteError at the first cell
// that is not a number, with the row it was in.
TCellBlock ReadWithMark(const TCellBlock& block, int32_t firstCol, char mark, size_t& failedRow) {
  TCellBlock points;
  bool headerAllowed = true;
  for (size_t row = 0; row < block.size(); ++row) {
    // Blank rows are skipped before the header test, so a header may follow them. The test is
    // spent on the first row with text: X, Y, Value is dropped, while a row whose first cell is
    // empty is kept, as PointCell accepts an empty cell.
    if (IsBlankRow(block[row])) continue;
    // A header's first cell is no number whatever the mark.
    if (std::exchange(headerAllowed, false) && !PointCell(block[row][0], '.') &&
        !PointCell(block[row][0], ','))
      continue;
    std::vector<std::string>& cells = points.emplace_back();
    for (size_t col = 0; col < block[row].size(); ++col) {
      const int32_t gridCol = firstCol + static_cast<int32_t>(col);
      // Cells beyond the grid are left out anyway.
      const std::optional<std::string> cell =
          gridCol < static_cast<int32_t>(std::size(kColumnNames))
              ? PointCell(block[row][col], mark)
              : std::optional<std::string>(std::string());
      if (!cell) {
        // The row is also handed back as a number, since the exception carries just a message and
        // ReadPointBlock has to compare how far each reading got. It indexes the pasted block, so
        // blank rows and a header count in the row named to the user.
        failedRow = row;
        throw EPasteError(QObject::tr("pasted row %1, column %2: ")
                              .arg(row + 1)
                              .arg(kColumnNames[gridCol])
                              .toStdString() +
                          InvalidNumberMessage(block[row][col]));
      }
      cells.push_back(*cell);
    }
  }
  return points;
}

}  // namespace

// One mark must fit the whole block. With a decimal point in the program, a row 1,5 2,5 3 fails
// the first reading, and the second returns 1.5 2.5 3.
TCellBlock ReadPointBlock(const TCellBlock& block, int32_t firstCol) {
  const char program = platform::DecimalSeparator();
  size_t withProgram = 0;
  try {
    return ReadWithMark(block, firstCol, program, withProgram);
  } catch (const EPasteError& first) {
    size_t withOther = 0;
    try {
      return ReadWithMark(block, firstCol, program == ',' ? '.' : ',', withOther);
    } catch (const EPasteError&) {
      // When both readings fail, the one that got to a later row has the likelier mark, and its
      // error is reported; on a tie the program's mark wins.
      if (withOther > withProgram) throw;
      throw first;
    }
  }
}

TCellBlock ParseClipboardText(const QString& text) {
  // The pair \r\n stands first in the pattern so that it is one line break, not two. The text
  // 1\n2\n splits into 1, 2 and an empty piece, which is removed; an empty line in the middle
  // stays as a row.
  QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  const QChar separator = CellSeparator(text);
  TCellBlock block;
  block.reserve(lines.size());
  for (const QString& line : lines) {
    std::vector<std::string> row;
    const QStringList cells = SplitCells(line, separator);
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
    for (int col = box.left(); col <= box.right(); ++col)
      cells.push_back(grid.CellSource().CellRef(col, row));
  }
  QApplication::clipboard()->setText(ClipboardText(block));
}

int PasteIntoGrid(TStringGrid& grid) {
  TCellBlock block = ParseClipboardText(QApplication::clipboard()->text());
  const QPoint at = grid.CurrentCell();
  const bool points =
      std::any_of(block.begin(), block.end(), [](const auto& row) { return row.size() >= 3; });
  if (points) block = ReadPointBlock(block, at.x());
  // Empty clipboard text ends here, and so does a block that held nothing but blank rows and a
  // header.
  if (block.empty()) return 0;
  size_t width = 0;
  for (const auto& row : block) width = std::max(width, row.size());
  grid.ChangeCells(at.x(), at.y(), block, QObject::tr("Paste"));
  grid.WidenColumnsToText();
  // A block 4 wide pasted at column 1 of a 3-column grid selects up to column 2 and returns 1 + 4
  // - 3 = 2 columns left out.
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
      cells.push_back(col >= box.left() && col <= box.right()
                          ? std::string()
                          : grid.CellSource().CellRef(col, row));
  }
  grid.ChangeCells(0, box.top(), block, QObject::tr("Delete"));
}
