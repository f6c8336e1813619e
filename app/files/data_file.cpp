#include "app/files/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "app/plot/default_data.h"
#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"

namespace {

constexpr int32_t kFieldsPerPoint = 3;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Commas separate fields only while they cannot be part of a number.
bool IsHardSeparator(char c, char decimalSeparator) {
  return c == ';' || (c == ',' && decimalSeparator != ',');
}

// The number text with the program's decimal separator in place of the
// file's mark; nothing when the text holds the program's separator where the
// file does not use it, which makes it no number of the file.
std::optional<std::string> WithProgramSeparator(std::string text, char mark) {
  const char program = platform::DecimalSeparator();
  if (mark == program) return text;
  if (text.find(program) != std::string::npos) return std::nullopt;
  std::replace(text.begin(), text.end(), mark, program);
  return text;
}

// The field's text ready for the grid, or nothing when it is not a number
// written with the mark.
std::optional<std::string> NumberCell(std::string_view field, char mark) {
  std::optional<std::string> cell = WithProgramSeparator(FieldText(field), mark);
  if (!cell) return std::nullopt;
  try {
    ParseNumber(*cell);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
  return cell;
}

[[noreturn]] void FailAtLine(std::string_view fileName, int64_t lineNumber, const std::string& reason) {
  throw EDataFileError(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason, lineNumber);
}

// The line ending at the next '\n' (without it and without a '\r' before it).
std::string_view NextLine(std::string_view text, size_t& at) {
  size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(at, end - at);
  at = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsBlankLine(std::string_view line) { return std::all_of(line.begin(), line.end(), IsBlank); }

}  // namespace

TLineFields SplitDataLine(std::string_view line, char decimalSeparator) {
  TLineFields result;
  auto isSeparator = [decimalSeparator](char c) {
    return IsBlank(c) || IsHardSeparator(c, decimalSeparator);
  };
  size_t at = 0;
  auto skipBlanks = [&] {
    while (at < line.size() && IsBlank(line[at])) ++at;
  };
  skipBlanks();
  if (at == line.size()) return result;
  while (true) {
    const size_t start = at;
    // A quoted field runs to its closing quote (a doubled quote stays inside).
    if (line[at] == '"') {
      for (++at; at < line.size(); ++at) {
        if (line[at] != '"') continue;
        if (at + 1 < line.size() && line[at + 1] == '"') {
          ++at;
          continue;
        }
        ++at;
        break;
      }
    }
    while (at < line.size() && !isSeparator(line[at])) ++at;
    if (result.Count < kFieldsPerPoint) result.Fields[result.Count] = line.substr(start, at - start);
    ++result.Count;
    skipBlanks();
    if (at == line.size()) return result;
    // One comma or semicolon (with the blanks around it) ends the field;
    // without one the blanks alone did.
    if (IsHardSeparator(line[at], decimalSeparator)) {
      ++at;
      skipBlanks();
    }
  }
}

std::string FieldText(std::string_view field) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return std::string(field);
  std::string text;
  for (size_t at = 1; at + 1 < field.size(); ++at) {
    text += field[at];
    if (field[at] == '"' && field[at + 1] == '"') ++at;
  }
  return text;
}

namespace {

TStringCells ReadWithMark(std::string_view text, std::string_view fileName, char decimalSeparator) {

  // Room for every line up front, so the store is allocated once; the rows
  // not used (header, blank lines) are cut off at the end.
  const size_t lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (lineCount >= static_cast<size_t>(INT32_MAX))
    throw EDataFileError(std::string(fileName) + ": too many lines");
  TStringCells cells(kFieldsPerPoint, static_cast<int32_t>(lineCount) + 1, 0, 1);
  for (int32_t col = 0; col < kFieldsPerPoint; ++col) cells.SetCells(col, 0, kDefaultData[0][col]);

  int32_t row = 1;
  bool headerAllowed = true;
  size_t at = 0;
  for (int64_t lineNumber = 1; at <= text.size(); ++lineNumber) {
    std::string_view line = NextLine(text, at);
    if (IsBlankLine(line)) continue;
    const TLineFields split = SplitDataLine(line, decimalSeparator);
    if (headerAllowed) {
      headerAllowed = false;
      if (!NumberCell(split.Fields[0], decimalSeparator)) continue;
    }
    if (split.Count != kFieldsPerPoint)
      FailAtLine(fileName, lineNumber,
                 "expected 3 fields (X, Y, value), found " + std::to_string(split.Count));
    for (int32_t col = 0; col < kFieldsPerPoint; ++col) {
      std::optional<std::string> cell = NumberCell(split.Fields[col], decimalSeparator);
      if (!cell) FailAtLine(fileName, lineNumber, InvalidNumberMessage(FieldText(split.Fields[col])));
      cells.SetCells(col, row, std::move(*cell));
    }
    ++row;
  }
  if (row == 1) throw EDataFileError(std::string(fileName) + ": holds no points");
  cells.SetRowCount(row);
  return cells;
}

}  // namespace

TStringCells ReadDataText(std::string_view text, std::string_view fileName, TDecimalMark mark) {
  switch (mark) {
    case TDecimalMark::Locale:
      return ReadWithMark(text, fileName, platform::DecimalSeparator());
    case TDecimalMark::Point:
      return ReadWithMark(text, fileName, '.');
    case TDecimalMark::Comma:
      return ReadWithMark(text, fileName, ',');
    case TDecimalMark::Detect:
      break;
  }
  try {
    return ReadWithMark(text, fileName, '.');
  } catch (const EDataFileError& withPoint) {
    try {
      return ReadWithMark(text, fileName, ',');
    } catch (const EDataFileError& withComma) {
      if (withComma.Line > withPoint.Line) throw;
      throw withPoint;
    }
  }
}

TStringCells ReadDataFile(const std::string& path, TDecimalMark mark) {
  // A directory opens like a file here but reads as nothing.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored))
    throw EDataFileError(path + ": cannot open: " + std::strerror(EISDIR));
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EDataFileError(path + ": cannot open: " + std::strerror(errno));
  // One bulk copy of the whole file; the lines are then views into it.
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) throw EDataFileError(path + ": cannot read: " + std::strerror(errno));
  return ReadDataText(std::move(contents).str(), path, mark);
}

TStringCells DefaultDataCells() {
  constexpr int32_t rows = static_cast<int32_t>(std::size(kDefaultData));
  TStringCells cells(kDefaultDataCols, rows, 0, 1);
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t col = 0; col < kDefaultDataCols; ++col) cells.SetCells(col, row, kDefaultData[row][col]);
  return cells;
}
