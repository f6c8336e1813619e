#include "app/files/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

bool IsNumber(std::string_view text) {
  try {
    ParseNumber(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

[[noreturn]] void FailAtLine(std::string_view fileName, int64_t lineNumber, const std::string& reason) {
  throw EDataFileError(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason);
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

TStringCells ReadDataText(std::string_view text, std::string_view fileName) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  const char decimalSeparator = platform::DecimalSeparator();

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
      if (!IsNumber(split.Fields[0])) continue;
    }
    if (split.Count != kFieldsPerPoint)
      FailAtLine(fileName, lineNumber,
                 "expected 3 fields (X, Y, value), found " + std::to_string(split.Count));
    for (int32_t col = 0; col < kFieldsPerPoint; ++col) {
      const std::string_view field = split.Fields[col];
      try {
        ParseNumber(field);
      } catch (const EConvertError& error) {
        FailAtLine(fileName, lineNumber, error.what());
      }
      cells.SetCells(col, row, std::string(field));
    }
    ++row;
  }
  if (row == 1) throw EDataFileError(std::string(fileName) + ": holds no points");
  cells.SetRowCount(row);
  return cells;
}

TStringCells ReadDataFile(const std::string& path) {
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
  return ReadDataText(std::move(contents).str(), path);
}

TStringCells DefaultDataCells() {
  constexpr int32_t rows = static_cast<int32_t>(std::size(kDefaultData));
  TStringCells cells(kDefaultDataCols, rows, 0, 1);
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t col = 0; col < kDefaultDataCols; ++col) cells.SetCells(col, row, kDefaultData[row][col]);
  return cells;
}
