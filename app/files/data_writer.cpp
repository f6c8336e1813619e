/*
 * Turns the grid's points into data file text in two passes: the first checks every data cell and
 * throws before any text is built, the second writes the title row and the points. Both passes end
 * at LastFilledRow and read through Cell, so a grid with fewer than three columns gives empty
 * texts instead of an access out of range. The decimal separator picks the field separator, which
 * in turn decides what needs quotes.
 */
#include "app/files/data_writer.h"

#include <array>

#include "app/plot/column_titles.h"
#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"

namespace {

constexpr int32_t kFields = kDataColumns;

bool IsNumber(const std::string& text) {
  try {
    ParseNumber(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// Quotes keep what the reader would otherwise split at or trim; a comma is
// a separator to it only when the file's decimal mark is a point.
bool NeedsQuotes(const std::string& text, char separator) {
  // The empty test comes first because front() and back() need at least one character.
  if (text.empty() || text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
      text.back() == '\t')
    return true;
  return text.find_first_of(separator == ',' ? ",;\t\"" : ";\t\"") != std::string::npos;
}

void AppendField(std::string& out, const std::string& text, char separator) {
  if (!NeedsQuotes(text, separator)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
}

std::string Cell(const TGridCells& cells, int32_t col, int32_t row) {
  return col < cells.ColCount() && row < cells.RowCount() ? cells.Cells(col, row) : std::string();
}

}  // namespace

int32_t LastFilledRow(const TGridCells& cells) {
  // Searches upwards, so empty rows between filled ones stay inside the range; titles alone give
  // 0.
  for (int32_t row = cells.RowCount() - 1; row >= 1; --row)
    for (int32_t col = 0; col < cells.ColCount(); ++col)
      if (!cells.Cells(col, row).empty()) return row;
  return 0;
}

std::string DataFileText(const TGridCells& cells) {
  const char separator = platform::DecimalSeparator() == ',' ? ';' : ',';
  const int32_t lastRow = LastFilledRow(cells);

  // Refuse before writing anything: every data cell must read back.
  for (int32_t row = 1; row <= lastRow; ++row)
    for (int32_t col = 0; col < kFields; ++col) {
      const std::string text = Cell(cells, col, row);
      if (text.find_first_of("\r\n") != std::string::npos || !IsNumber(text))
        throw EUnsavableCell("row " + std::to_string(row) + ", column " + kColumnTitles[col] +
                                 ": " + InvalidNumberMessage(text),
                             col, row);
    }

  std::string out;
  // An unusable first title replaces all three; a line end in the second or third merely becomes a
  // blank below.
  const bool titlesReadBack =
      !IsNumber(Cell(cells, 0, 0)) && Cell(cells, 0, 0).find_first_of("\r\n") == std::string::npos;
  for (int32_t row = 0; row <= lastRow; ++row) {
    for (int32_t col = 0; col < kFields; ++col) {
      if (col > 0) out += separator;
      // Line ends inside a title would split the header line.
      std::string text = row == 0 && !titlesReadBack ? kColumnTitles[col] : Cell(cells, col, row);
      if (row == 0)
        for (char& c : text)
          if (c == '\r' || c == '\n') c = ' ';
      AppendField(out, text, separator);
    }
    out += '\n';
  }
  return out;
}
