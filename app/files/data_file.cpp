#include "app/files/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/plot/default_data.h"
#include "app/plot/fast_parse_number.h"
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
  long double ignored;
  return TryFastParseNumber(text, ignored);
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

namespace {

// Upper bound of the points in text: one per line.
size_t LineCount(std::string_view text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Reads text as ReadDataText documents it and hands each point to
// point(fields, numbers) in file order, its three fields and their values.
// Returns the number of points.
template <typename PointSink>
int64_t ForEachPoint(std::string_view text, std::string_view fileName, PointSink&& point) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  const char decimalSeparator = platform::DecimalSeparator();

  int64_t points = 0;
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
    std::array<long double, kFieldsPerPoint> numbers;
    for (int32_t col = 0; col < kFieldsPerPoint; ++col) {
      const std::string_view field = split.Fields[col];
      if (!TryFastParseNumber(field, numbers[col])) FailAtLine(fileName, lineNumber, InvalidNumberMessage(field));
    }
    point(split, numbers);
    ++points;
  }
  if (points == 0) throw EDataFileError(std::string(fileName) + ": holds no points");
  return points;
}

// The whole file at path in one string.
std::string ReadWholeFile(const std::string& path) {
  // A directory opens like a file here but reads as nothing.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored))
    throw EDataFileError(path + ": cannot open: " + std::strerror(EISDIR));
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EDataFileError(path + ": cannot open: " + std::strerror(errno));
  // One read of the whole file into a string of its size; the lines are
  // then views into it. A file that grows meanwhile is read to its end.
  std::error_code noSize;  // not a plain file: read it as it comes
  const std::uintmax_t size = std::filesystem::file_size(path, noSize);
  std::string contents(noSize ? 0 : static_cast<size_t>(size), '\0');
  file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  contents.resize(static_cast<size_t>(file.gcount()));
  if (file) contents.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) throw EDataFileError(path + ": cannot read: " + std::strerror(errno));
  return contents;
}

}  // namespace

TStringCells ReadDataText(std::string_view text, std::string_view fileName) {
  // Room for every line up front, so the store is allocated once; the rows
  // not used (header, blank lines) are cut off at the end.
  const size_t lineCount = LineCount(text);
  if (lineCount >= static_cast<size_t>(INT32_MAX))
    throw EDataFileError(std::string(fileName) + ": too many lines");
  TStringCells cells(kFieldsPerPoint, static_cast<int32_t>(lineCount) + 1, 0, 1);
  for (int32_t col = 0; col < kFieldsPerPoint; ++col) cells.SetCells(col, 0, kDefaultData[0][col]);
  int32_t row = 1;
  ForEachPoint(text, fileName, [&](const TLineFields& split, const std::array<long double, 3>&) {
    for (int32_t col = 0; col < kFieldsPerPoint; ++col) cells.SetCells(col, row, std::string(split.Fields[col]));
    ++row;
  });
  cells.SetRowCount(row);
  return cells;
}

TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName) {
  TDataPoints data;
  const size_t lineCount = LineCount(text);
  data.Points.reserve(lineCount);
  data.Values.reserve(lineCount);
  ForEachPoint(text, fileName, [&data](const TLineFields&, const std::array<long double, 3>& numbers) {
    data.Points.push_back({numbers[0], numbers[1]});
    data.Values.push_back(numbers[2]);
  });
  return data;
}

TStringCells ReadDataFile(const std::string& path) { return ReadDataText(ReadWholeFile(path), path); }

TDataPoints ReadDataPoints(const std::string& path) { return ReadDataPointsText(ReadWholeFile(path), path); }

TStringCells DefaultDataCells() {
  constexpr int32_t rows = static_cast<int32_t>(std::size(kDefaultData));
  TStringCells cells(kDefaultDataCols, rows, 0, 1);
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t col = 0; col < kDefaultDataCols; ++col) cells.SetCells(col, row, kDefaultData[row][col]);
  return cells;
}
