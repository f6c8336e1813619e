#include "app/files/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <optional>

#include "app/plot/default_data.h"
#include "app/plot/fast_parse_number.h"
#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"
#include "platform/message_pump.h"
#include "platform/run_progress.h"
#include "triangulation/voronoi_diagram.h"

namespace {

constexpr int32_t kFieldsPerPoint = 3;
// The most points read into grid cells: the window's grid holds them (some
// 400 MB of cells); the reference triangulation takes fewer
// (kMaxTriangulatedPoints) and refuses more itself, the fast engine takes
// them all.
constexpr int32_t kMaxDataPoints = int32_t{1} << 22;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A bad field is quoted with at most this many characters, then "…".
constexpr size_t kQuotedCharacters = 40;
constexpr std::string_view kEllipsis = "\u2026";
constexpr std::string_view kReplacement = "\uFFFD";
// How often a long reading reports its progress and lets the window breathe:
// a few milliseconds of parsing.
constexpr int64_t kLinesPerPump = 4096;
constexpr size_t kReadChunkBytes = size_t{4} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Commas separate fields only while they cannot be part of a number.
bool IsHardSeparator(char c, char decimalSeparator) {
  return c == ';' || (c == ',' && decimalSeparator != ',');
}

bool IsNumber(std::string_view text) {
  long double ignored;
  return TryFastParseNumber(text, ignored);
}

// The length of the UTF-8 sequence at text[at], or 0 when it is not valid.
size_t Utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // No overlong forms, surrogates or values beyond U+10FFFF.
  if (length == 3 && ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xED && byte(at + 1) > 0x9F))) return 0;
  if (length == 4 && ((lead == 0xF0 && byte(at + 1) < 0x90) || (lead == 0xF4 && byte(at + 1) > 0x8F))) return 0;
  return length;
}

// field as it may be shown: at most kQuotedCharacters characters and "…"
// when cut, control characters and bytes that are not UTF-8 shown as U+FFFD.
std::string ShownField(std::string_view field) {
  std::string shown;
  size_t at = 0;
  for (size_t characters = 0; at < field.size() && characters < kQuotedCharacters; ++characters) {
    const size_t length = Utf8Length(field, at);
    const bool control = length == 1 && (static_cast<unsigned char>(field[at]) < 0x20 || field[at] == 0x7F);
    if (length == 0 || control) {
      shown += kReplacement;
      at += 1;
    } else {
      shown += field.substr(at, length);
      at += length;
    }
  }
  if (at < field.size()) shown += kEllipsis;
  return shown;
}

// The field as a grid cell: unquoted, with the program's decimal separator
// in place of the file's mark (held in buffer where it differs from the
// field). Nothing when the field holds the program's separator while the
// file uses the other mark: it is no number of the file then.
std::optional<std::string_view> CellText(std::string_view field, char mark, std::string& buffer) {
  const char program = platform::DecimalSeparator();
  const bool quoted = !field.empty() && field.front() == '"';
  if (!quoted && mark == program) return field;
  buffer = FieldText(field);
  if (mark != program) {
    if (buffer.find(program) != std::string::npos) return std::nullopt;
    std::replace(buffer.begin(), buffer.end(), mark, program);
  }
  return std::string_view(buffer);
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
    // (After a trailing separator the last field is empty: at is the end.)
    if (at < line.size() && line[at] == '"') {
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

// Upper bound of the points in text: one per line, and a point takes at
// least six characters ("0 0 0" and its line end).
size_t LineCount(std::string_view text) {
  // memchr scans many bytes at a time; a plain count goes byte by byte, some
  // 30 ms for a file of a million points.
  size_t lines = 1;
  for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at)));
       ++at)
    ++lines;
  return std::min(lines, text.size() / 6 + 1);
}

using TCellTexts = std::array<std::string_view, 3>;

// Reads text as ReadDataText documents it, with the decimal separator given,
// and hands each point to point(cells, numbers) in file order: its three cell
// texts (see CellText) and their values. Returns the number of points.
// A file with more than maxPoints points is refused at the first one beyond.
template <typename PointSink>
int64_t ForEachPoint(std::string_view text, std::string_view fileName, char decimalSeparator, int64_t maxPoints,
                     PointSink&& point) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // Text files hold no NUL byte; checked first, so a binary file is named as
  // such rather than by its first odd field.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    FailAtLine(fileName, std::count(text.begin(), text.begin() + nul, '\n') + 1,
               "holds a NUL byte: not a text file");
  std::array<std::string, kFieldsPerPoint> buffers;

  int64_t points = 0;
  bool headerAllowed = true;
  size_t at = 0;
  for (int64_t lineNumber = 1; at <= text.size(); ++lineNumber) {
    if (lineNumber % kLinesPerPump == 0) {
      platform::ReportProgress(platform::RunStage::ReadingFile, static_cast<int64_t>(at),
                               static_cast<int64_t>(text.size()));
      platform::ProcessMessages();
    }
    std::string_view line = NextLine(text, at);
    if (line.size() > kMaxDataLineLength)
      FailAtLine(fileName, lineNumber,
                 "line too long: " + std::to_string(line.size()) + " characters (at most " +
                     std::to_string(kMaxDataLineLength) + ")");
    if (IsBlankLine(line)) continue;
    const TLineFields split = SplitDataLine(line, decimalSeparator);
    if (headerAllowed) {
      headerAllowed = false;
      const std::optional<std::string_view> first = CellText(split.Fields[0], decimalSeparator, buffers[0]);
      if (!first || !IsNumber(*first)) continue;
    }
    if (split.Count != kFieldsPerPoint)
      FailAtLine(fileName, lineNumber,
                 "expected 3 fields (X, Y, value), found " + std::to_string(split.Count));
    if (points >= maxPoints)
      FailAtLine(fileName, lineNumber, "too many points (at most " + std::to_string(maxPoints) + ")");
    std::array<long double, kFieldsPerPoint> numbers;
    TCellTexts cells;
    for (int32_t col = 0; col < kFieldsPerPoint; ++col) {
      const std::optional<std::string_view> cell = CellText(split.Fields[col], decimalSeparator, buffers[col]);
      if (!cell || !TryFastParseNumber(*cell, numbers[col]))
        FailAtLine(fileName, lineNumber, InvalidNumberMessage(ShownField(FieldText(split.Fields[col]))));
      cells[col] = *cell;
    }
    point(cells, numbers);
    ++points;
  }
  if (points == 0) throw EDataFileError(std::string(fileName) + ": holds no points");
  return points;
}

// The whole file at path in one string.
std::string ReadWholeFile(const std::string& path) {
  auto fail = [&path](const std::string& what, int error) {
    throw EDataFileError(path + ": " + what + ": " + std::strerror(error));
  };
  // Opened without blocking, so a pipe without a writer cannot hang the
  // program; anything but a plain file is refused before reading.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail("cannot open", errno);
  struct TCloser {
    int fd;
    ~TCloser() { ::close(fd); }
  } closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0) fail("cannot open", errno);
  if (S_ISDIR(info.st_mode)) fail("cannot open", EISDIR);
  if (!S_ISREG(info.st_mode)) throw EDataFileError(path + ": cannot open: not a regular file");
  if (info.st_size > kMaxDataFileBytes)
    throw EDataFileError(path + ": too large: " + std::to_string(info.st_size) + " bytes (at most " +
                         std::to_string(kMaxDataFileBytes) + ")");

  // The whole file in one string, the lines then views into it; read a few
  // megabytes at a time, letting the window handle events in between. A
  // file that grows meanwhile is read up to the limit and then refused.
  platform::ReportProgress(platform::RunStage::ReadingFile, 0, 0);
  std::string contents;
  try {
    contents.resize(static_cast<size_t>(info.st_size) + 1);
  } catch (const std::bad_alloc&) {
    throw EDataFileError(path + ": not enough memory to read it (" + std::to_string(info.st_size) + " bytes)");
  }
  size_t length = 0;
  while (true) {
    if (length == contents.size()) {
      if (length > static_cast<size_t>(kMaxDataFileBytes))
        throw EDataFileError(path + ": too large: more than " + std::to_string(kMaxDataFileBytes) + " bytes");
      contents.resize(std::min(2 * length, static_cast<size_t>(kMaxDataFileBytes) + 1));
    }
    const ssize_t got = ::read(fd, contents.data() + length, std::min(contents.size() - length, kReadChunkBytes));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("cannot read", errno);
    if (got == 0) break;
    length += static_cast<size_t>(got);
    platform::ProcessMessages();
  }
  contents.resize(length);
  return contents;
}

// read(separator) with the separator that mark stands for; with Detect,
// '.' and, when that fails, ',', reporting the error of the reading that got
// further.
template <typename Reader>
auto WithDecimalMark(TDecimalMark mark, Reader&& read) {
  switch (mark) {
    case TDecimalMark::Locale:
      return read(platform::DecimalSeparator());
    case TDecimalMark::Point:
      return read('.');
    case TDecimalMark::Comma:
      return read(',');
    case TDecimalMark::Detect:
      break;
  }
  try {
    return read('.');
  } catch (const EDataFileError& withPoint) {
    try {
      return read(',');
    } catch (const EDataFileError& withComma) {
      if (withComma.Line > withPoint.Line) throw;
      throw withPoint;
    }
  }
}

TStringCells ReadCells(std::string_view text, std::string_view fileName, char decimalSeparator) {
  // Room for every line up front, so the store is allocated once, and
  // filled row by row: the memory is touched as the reading goes, in step
  // with the events it lets the window handle, not all at once before it.
  // No more rows than the points a grid holds: a file with more is refused.
  const size_t rows = std::min(LineCount(text), static_cast<size_t>(kMaxDataPoints)) + 1;
  TStringCells cells(kFieldsPerPoint, 1, 0, 1);
  cells.ReserveRows(static_cast<int32_t>(rows));
  for (int32_t col = 0; col < kFieldsPerPoint; ++col) cells.SetCells(col, 0, kDefaultData[0][col]);
  ForEachPoint(text, fileName, decimalSeparator, kMaxDataPoints,
               [&](const TCellTexts& texts, const std::array<long double, 3>&) {
                 const int32_t row = cells.RowCount();
                 cells.SetRowCount(row + 1);
                 for (int32_t col = 0; col < kFieldsPerPoint; ++col)
                   cells.SetCells(col, row, std::string(texts[col]));
               });
  return cells;
}

TDataPoints ReadPoints(std::string_view text, std::string_view fileName, char decimalSeparator) {
  TDataPoints data;
  const size_t lineCount = LineCount(text);
  data.Points.reserve(lineCount);
  data.Values.reserve(lineCount);
  ForEachPoint(text, fileName, decimalSeparator, std::numeric_limits<int64_t>::max(),
               [&data](const TCellTexts&, const std::array<long double, 3>& numbers) {
                 data.Points.push_back({numbers[0], numbers[1]});
                 data.Values.push_back(numbers[2]);
               });
  return data;
}

}  // namespace

TStringCells ReadDataText(std::string_view text, std::string_view fileName, TDecimalMark mark) {
  return WithDecimalMark(mark, [&](char separator) { return ReadCells(text, fileName, separator); });
}

TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName, TDecimalMark mark) {
  return WithDecimalMark(mark, [&](char separator) { return ReadPoints(text, fileName, separator); });
}

TStringCells ReadDataFile(const std::string& path, TDecimalMark mark) {
  return ReadDataText(ReadWholeFile(path), path, mark);
}

TDataPoints ReadDataPoints(const std::string& path, TDecimalMark mark) {
  return ReadDataPointsText(ReadWholeFile(path), path, mark);
}

TStringCells DefaultDataCells() {
  constexpr int32_t kRows = static_cast<int32_t>(std::size(kDefaultData));
  TStringCells cells(kDefaultDataCols, kRows, 0, 1);
  for (int32_t row = 0; row < kRows; ++row)
    for (int32_t col = 0; col < kDefaultDataCols; ++col) cells.SetCells(col, row, kDefaultData[row][col]);
  return cells;
}
