#include "app/files/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <new>
#include <optional>

#include "app/files/data_file_limit.h"
#include "app/plot/default_data.h"
#include "app/plot/fast_parse_number.h"
#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"
#include "platform/memory_size.h"
#include "platform/message_pump.h"
#include "platform/run_on_threads.h"
#include "platform/run_progress.h"
#include "platform/served_arrays.h"
#include "triangulation/voronoi_diagram.h"

namespace {

constexpr int32_t kFieldsPerPoint = 3;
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
  size_t length = lead < 0x80                    ? 1
                  : lead >= 0xC2 && lead <= 0xDF ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // No overlong forms, surrogates or values beyond U+10FFFF.
  if (length == 3 &&
      ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xED && byte(at + 1) > 0x9F)))
    return 0;
  if (length == 4 &&
      ((lead == 0xF0 && byte(at + 1) < 0x90) || (lead == 0xF4 && byte(at + 1) > 0x8F)))
    return 0;
  return length;
}

// field as it may be shown: at most kQuotedCharacters characters and "…"
// when cut, control characters and bytes that are not UTF-8 shown as U+FFFD.
std::string ShownField(std::string_view field) {
  std::string shown;
  size_t at = 0;
  for (size_t characters = 0; at < field.size() && characters < kQuotedCharacters; ++characters) {
    const size_t length = Utf8Length(field, at);
    const bool control =
        length == 1 && (static_cast<unsigned char>(field[at]) < 0x20 || field[at] == 0x7F);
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

[[noreturn]] void FailAtLine(std::string_view fileName, int64_t lineNumber,
                             const std::string& reason, bool skippable = false,
                             int32_t fields = 0) {
  throw EDataFileError(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason,
                       lineNumber, skippable, fields);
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

namespace {

// Calls field(view) for each field of line as SplitDataLine splits it;
// returns how many there were.
template <typename FieldSink>
int32_t ForEachField(std::string_view line, char decimalSeparator, FieldSink&& field) {
  int32_t count = 0;
  auto isSeparator = [decimalSeparator](char c) {
    return IsBlank(c) || IsHardSeparator(c, decimalSeparator);
  };
  size_t at = 0;
  auto skipBlanks = [&] {
    while (at < line.size() && IsBlank(line[at])) ++at;
  };
  skipBlanks();
  if (at == line.size()) return count;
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
    field(line.substr(start, at - start));
    ++count;
    skipBlanks();
    if (at == line.size()) return count;
    // One comma or semicolon (with the blanks around it) ends the field;
    // without one the blanks alone did.
    if (IsHardSeparator(line[at], decimalSeparator)) {
      ++at;
      skipBlanks();
    }
  }
}

}  // namespace

TLineFields SplitDataLine(std::string_view line, char decimalSeparator) {
  TLineFields result;
  result.Count =
      ForEachField(line, decimalSeparator, [&result, index = 0](std::string_view field) mutable {
        if (index < kFieldsPerPoint) result.Fields[index] = field;
        ++index;
      });
  return result;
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
  for (const char* at = text.data();
       (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at))); ++at)
    ++lines;
  return std::min(lines, text.size() / 6 + 1);
}

using TCellTexts = std::array<std::string_view, 3>;

bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SameText(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Where X, Y and the value are found among a line's fields.
struct TColumnPick {
  std::array<size_t, kFieldsPerPoint> Index{0, 1, 2};
  bool Chosen = false;  // chosen: a line may hold more fields than it needs
  bool ByName = false;  // named: the first line is the header that names them
  size_t Needed = kFieldsPerPoint;
};

TColumnPick PickByPosition(const std::vector<std::string>& columns) {
  TColumnPick pick;
  if (columns.empty()) return pick;
  if (columns.size() != kFieldsPerPoint)
    throw EDataFileError("three columns are needed: X, Y and the value");
  pick.Chosen = true;
  pick.Needed = 0;
  for (size_t col = 0; col < kFieldsPerPoint; ++col) {
    if (!IsDigits(columns[col])) {
      pick.ByName = true;
      continue;
    }
    const size_t position = columns[col].size() > 9 ? size_t{1} << 30 : std::stoul(columns[col]);
    if (position == 0) throw EDataFileError("column " + columns[col] + ": columns count from 1");
    pick.Index[col] = position - 1;
    pick.Needed = std::max(pick.Needed, position);
  }
  return pick;
}

// Resolves the named columns against the header's fields.
void PickByName(TColumnPick& pick, const std::vector<std::string>& columns,
                const std::vector<std::string_view>& header, std::string_view fileName,
                int64_t lineNumber) {
  for (size_t col = 0; col < kFieldsPerPoint; ++col) {
    if (IsDigits(columns[col])) continue;
    size_t found = 0;
    while (found < header.size() &&
           !SameText(Trimmed(FieldText(header[found])), Trimmed(columns[col])))
      ++found;
    if (found == header.size())
      FailAtLine(fileName, lineNumber,
                 "no column '" + ShownField(columns[col]) + "' in the header");
    pick.Index[col] = found;
    pick.Needed = std::max(pick.Needed, found + 1);
  }
}

void NoteListed(TSkippedLines& skipped, int64_t lineNumber) {
  if (skipped.First.size() < TSkippedLines::kListed) skipped.First.push_back(lineNumber);
}

void NoteSkipped(TSkippedLines& skipped, int64_t lineNumber) {
  ++skipped.Count;
  NoteListed(skipped, lineNumber);
}

// What a line of a data file is.
enum class TLineKind { Passed, Point, Fault };  // passed: blank, or the header

// Reads a file's lines one at a time as ReadDataText documents it: the
// first non-blank line read may be the header. The reading of one line
// leaves its cells and numbers (a point) or its fault here.
class TLineReader {
 public:
  TLineReader(std::string_view fileName, char decimalSeparator,
              const std::vector<std::string>& columns)
      : fileName_(fileName),
        decimalSeparator_(decimalSeparator),
        columns_(columns),
        pick_(PickByPosition(columns)) {}

  // Reads line number lineNumber. A file may hold at most maxPoints points:
  // with full, a line that would be a point is refused (thrown) instead.
  TLineKind Read(std::string_view line, int64_t lineNumber, bool full, int64_t maxPoints);
  // No line has yet settled whether the file has a header.
  bool HeaderPending() const { return headerAllowed_; }

  TCellTexts Cells;  // the point's cell texts (see CellText), valid until the next line
  std::array<long double, kFieldsPerPoint> Numbers;
  std::string Fault;  // what is wrong with the line
  int32_t Wide = 0;   // fields beyond a point's, without chosen columns

 private:
  std::string_view fileName_;
  char decimalSeparator_;
  const std::vector<std::string>& columns_;
  TColumnPick pick_;
  bool headerAllowed_ = true;
  std::array<std::string, kFieldsPerPoint> buffers_;
  std::vector<std::string_view> fields_;
};

TLineKind TLineReader::Read(std::string_view line, int64_t lineNumber, bool full,
                            int64_t maxPoints) {
  Fault.clear();
  Wide = 0;
  if (line.size() > kMaxDataLineLength) {
    Fault = "line too long: " + std::to_string(line.size()) + " characters (at most " +
            std::to_string(kMaxDataLineLength) + ")";
    return TLineKind::Fault;
  }
  if (IsBlankLine(line)) return TLineKind::Passed;
  fields_.clear();
  const auto count = static_cast<size_t>(ForEachField(
      line, decimalSeparator_, [this](std::string_view field) { fields_.push_back(field); }));
  if (headerAllowed_) {
    headerAllowed_ = false;
    if (pick_.ByName) {
      PickByName(pick_, columns_, fields_, fileName_, lineNumber);
      return TLineKind::Passed;
    }
    const std::string_view x =
        pick_.Index[0] < count ? fields_[pick_.Index[0]] : std::string_view();
    const std::optional<std::string_view> first = CellText(x, decimalSeparator_, buffers_[0]);
    if (!first || !IsNumber(*first)) return TLineKind::Passed;
  }
  if (!pick_.Chosen && count != kFieldsPerPoint) {
    Fault = "expected 3 fields (X, Y, value), found " + std::to_string(count);
    // Wide whichever the decimal mark: not decimal commas read as separators.
    const char otherMark = decimalSeparator_ == ',' ? '.' : ',';
    if (count > kFieldsPerPoint && ForEachField(line, otherMark, [](std::string_view) {}) >
                                       static_cast<int32_t>(kFieldsPerPoint))
      Wide = static_cast<int32_t>(count);
    return TLineKind::Fault;
  }
  if (count < pick_.Needed) {
    Fault = "expected " + std::to_string(pick_.Needed) + " fields, found " + std::to_string(count);
    return TLineKind::Fault;
  }
  if (full)
    FailAtLine(fileName_, lineNumber,
               "too many points (at most " + std::to_string(maxPoints) + ")");
  for (size_t col = 0; col < kFieldsPerPoint; ++col) {
    const std::string_view field = fields_[pick_.Index[col]];
    const std::optional<std::string_view> cell = CellText(field, decimalSeparator_, buffers_[col]);
    if (!cell || !TryFastParseNumber(*cell, Numbers[col])) {
      Fault = InvalidNumberMessage(ShownField(FieldText(field)));
      return TLineKind::Fault;
    }
    Cells[col] = *cell;
  }
  return TLineKind::Point;
}

// text without its byte order mark; refused when it holds a NUL byte.
std::string_view FileText(std::string_view text, std::string_view fileName) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  // Text files hold no NUL byte; checked first, so a binary file is named as
  // such rather than by its first odd field.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    FailAtLine(fileName, std::count(text.begin(), text.begin() + nul, '\n') + 1,
               "holds a NUL byte: not a text file");
  return text;
}

// A bad line: refused, or counted in skipped when given.
void OnBadLine(const TLineReader& reader, std::string_view fileName, int64_t lineNumber,
               TSkippedLines* skipped) {
  if (!skipped) FailAtLine(fileName, lineNumber, reader.Fault, true, reader.Wide);
  NoteSkipped(*skipped, lineNumber);
}

// Reads text as ReadDataText documents it, with the decimal separator given,
// and hands each point to point(cells, numbers) in file order: its three cell
// texts (see CellText) and their values. Returns the number of points.
// A file with more than maxPoints points is refused at the first one beyond.
// With skipped, bad lines are counted there instead of refusing the file.
template <typename PointSink>
int64_t ForEachPoint(std::string_view text, std::string_view fileName, char decimalSeparator,
                     int64_t maxPoints, const std::vector<std::string>& columns,
                     TSkippedLines* skipped, PointSink&& point) {
  text = FileText(text, fileName);
  TLineReader reader(fileName, decimalSeparator, columns);
  int64_t points = 0;
  size_t at = 0;
  for (int64_t lineNumber = 1; at <= text.size(); ++lineNumber) {
    if (lineNumber % kLinesPerPump == 0) {
      platform::ReportProgress(platform::RunStage::ReadingFile, static_cast<int64_t>(at),
                               static_cast<int64_t>(text.size()));
      platform::ProcessMessages();
    }
    const std::string_view line = NextLine(text, at);
    switch (reader.Read(line, lineNumber, points >= maxPoints, maxPoints)) {
      case TLineKind::Passed: break;
      case TLineKind::Fault: OnBadLine(reader, fileName, lineNumber, skipped); break;
      case TLineKind::Point:
        point(reader.Cells, reader.Numbers);
        ++points;
        break;
    }
  }
  if (points == 0) throw EDataFileError(std::string(fileName) + ": holds no points");
  return points;
}

// Whether the first lines look like decimal commas between other separators:
// a line with semicolons or tabs and commas too.
bool LooksLikeDecimalCommas(std::string_view text) {
  size_t at = 0;
  for (int lines = 0; lines < 20 && at <= text.size(); ++lines) {
    const std::string_view line = NextLine(text, at);
    if (line.find_first_of(";\t") != std::string_view::npos &&
        line.find(',') != std::string_view::npos)
      return true;
  }
  return false;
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
  // As large as this machine's memory holds with the points it may have.
  const int64_t usableMemory = platform::UsableMemoryBytes();
  const int64_t maxBytes = MaxDataFileBytes(usableMemory);
  if (const std::string fault = DataFileSizeFault(info.st_size, usableMemory); !fault.empty())
    throw EDataFileError(path + ": " + fault);

  // The whole file in one string, the lines then views into it; read a few
  // megabytes at a time, letting the window handle events in between. A
  // file that grows meanwhile is read up to the limit and then refused.
  platform::ReportProgress(platform::RunStage::ReadingFile, 0, 0);
  std::string contents;
  try {
    contents.resize(static_cast<size_t>(info.st_size) + 1);
  } catch (const std::bad_alloc&) {
    throw EDataFileError(path + ": not enough memory to read it (" + std::to_string(info.st_size) +
                         " bytes)");
  }
  size_t length = 0;
  while (true) {
    if (length == contents.size()) {
      if (length > static_cast<size_t>(maxBytes))
        throw EDataFileError(path + ": " +
                             DataFileSizeFault(static_cast<int64_t>(length), usableMemory));
      contents.resize(std::min(2 * length, static_cast<size_t>(maxBytes) + 1));
    }
    const ssize_t got =
        ::read(fd, contents.data() + length, std::min(contents.size() - length, kReadChunkBytes));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("cannot read", errno);
    if (got == 0) break;
    length += static_cast<size_t>(got);
    platform::ProcessMessages();
  }
  contents.resize(length);
  return contents;
}

char SeparatorOf(TDecimalMark mark) {
  switch (mark) {
    case TDecimalMark::Locale: return platform::DecimalSeparator();
    case TDecimalMark::Comma: return ',';
    case TDecimalMark::Point:
    case TDecimalMark::Detect: break;
  }
  return '.';
}

// read(separator, skipped) with the separator the options' mark stands for;
// with Detect, '.' and, when that fails, ',' (the other way round for chosen
// columns on lines that look like decimal commas), reporting the error of the
// reading that got further; skipping bad lines, the reading that skips fewer.
template <typename Reader>
auto WithDecimalMark(std::string_view text, const TDataReadOptions& options, TSkippedLines* skipped,
                     Reader&& read) {
  TSkippedLines first;
  TSkippedLines* const skipping = options.SkipBadLines ? &first : nullptr;
  auto keep = [skipped](const TSkippedLines& lines) {
    if (skipped) *skipped = lines;
  };
  if (options.Mark != TDecimalMark::Detect) {
    auto result = read(SeparatorOf(options.Mark), skipping);
    keep(first);
    return result;
  }
  const bool commaFirst = !options.Columns.empty() && LooksLikeDecimalCommas(text);
  const char one = commaFirst ? ',' : '.';
  const char other = commaFirst ? '.' : ',';
  if (!skipping) {
    try {
      return read(one, nullptr);
    } catch (const EDataFileError& withOne) {
      try {
        return read(other, nullptr);
      } catch (const EDataFileError& withOther) {
        if (withOther.Line > withOne.Line) throw;
        throw withOne;
      }
    }
  }
  using TResult = decltype(read(one, skipping));
  std::optional<TResult> oneResult;
  std::optional<EDataFileError> oneError;
  try {
    oneResult = read(one, &first);
  } catch (const EDataFileError& error) {
    oneError = error;
  }
  if (oneResult && first.Count == 0) {
    keep(first);
    return std::move(*oneResult);
  }
  TSkippedLines second;
  try {
    TResult otherResult = read(other, &second);
    if (!oneResult || second.Count < first.Count) {
      keep(second);
      return otherResult;
    }
  } catch (const EDataFileError& withOther) {
    if (!oneResult) {
      if (withOther.Line > oneError->Line) throw;
      throw *oneError;
    }
  }
  keep(first);
  return std::move(*oneResult);
}

TStringCells ReadCells(std::string_view text, std::string_view fileName, char decimalSeparator,
                       const std::vector<std::string>& columns, TSkippedLines* skipped) {
  // Room for every line up front, so the store is allocated once, and
  // filled row by row: the memory is touched as the reading goes, in step
  // with the events it lets the window handle, not all at once before it.
  // No more rows than the points a grid holds: a file with more is refused.
  const int64_t maxPoints = MaxGridPoints(platform::UsableMemoryBytes());
  const size_t rows = std::min(LineCount(text), static_cast<size_t>(maxPoints)) + 1;
  TStringCells cells(kFieldsPerPoint, 1, 0, 1);
  cells.ReserveRows(static_cast<int32_t>(rows));
  for (int32_t col = 0; col < kFieldsPerPoint; ++col) cells.SetCells(col, 0, kDefaultData[0][col]);
  ForEachPoint(text, fileName, decimalSeparator, maxPoints, columns, skipped,
               [&](const TCellTexts& texts, const std::array<long double, 3>&) {
                 const int32_t row = cells.RowCount();
                 cells.SetRowCount(row + 1);
                 for (int32_t col = 0; col < kFieldsPerPoint; ++col)
                   cells.SetCells(col, row, std::string(texts[col]));
               });
  return cells;
}

// One piece of a file read on a thread of its own: whole lines, numbered
// from FirstLine, their points stored from slot First on.
struct TTextPiece {
  std::string_view Text;
  int64_t FirstLine = 0;
  size_t First = 0;
  size_t Points = 0;  // read
  TSkippedLines Skipped;
  std::exception_ptr Error;  // the piece's first bad line, when not skipping
};

// Cuts text into about count pieces of whole lines (the last may end
// without a line end).
std::vector<TTextPiece> CutAtLines(std::string_view text, size_t count) {
  std::vector<TTextPiece> pieces;
  size_t begin = 0;
  for (size_t k = 1; k <= count && begin < text.size(); ++k) {
    size_t end = k == count ? text.size() : std::max(begin, text.size() * k / count);
    if (end < text.size()) {
      const size_t lineEnd = text.find('\n', end);
      end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    }
    if (end > begin) pieces.emplace_back().Text = text.substr(begin, end - begin);
    begin = end;
  }
  return pieces;
}

size_t LineEnds(std::string_view text) {
  size_t ends = 0;
  for (const char* at = text.data();
       (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at))); ++at)
    ++ends;
  return ends;
}

// platform::RunOnThreads, this thread reporting progress (done() of total
// bytes) as it pumps.
template <typename Job, typename Done>
void RunOnThreads(size_t count, std::atomic<bool>& stop, int64_t total, Job&& job, Done&& done) {
  platform::RunOnThreads(count, stop, job, [&] {
    platform::ReportProgress(platform::RunStage::ReadingFile, done(), total);
    platform::ProcessMessages();
  });
}

// ReadPoints on threads threads: the lines up to the one that settles the
// header are read here, the rest in pieces of whole lines, each on its own
// thread into its own slots; the points are then joined in file order, and
// the first bad line in file order refuses the file, as reading line by
// line would.
TDataPoints ReadPointsOnThreads(std::string_view text, std::string_view fileName,
                                char decimalSeparator, const std::vector<std::string>& columns,
                                TSkippedLines* skipped, int32_t threads) {
  text = FileText(text, fileName);
  TDataPoints data;
  TLineReader head(fileName, decimalSeparator, columns);
  constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
  // The head: blank or bad lines, then the header or the first point.
  size_t at = 0;
  int64_t lineNumber = 1;
  for (; at <= text.size() && head.HeaderPending(); ++lineNumber) {
    const std::string_view line = NextLine(text, at);
    const TLineKind kind = head.Read(line, lineNumber, false, kNoLimit);
    if (kind == TLineKind::Fault) OnBadLine(head, fileName, lineNumber, skipped);
    if (kind == TLineKind::Point) {
      data.Points.push_back({head.Numbers[0], head.Numbers[1]});
      data.Values.push_back(head.Numbers[2]);
    }
  }
  const std::string_view rest = at < text.size() ? text.substr(at) : std::string_view();
  std::vector<TTextPiece> pieces = CutAtLines(rest, static_cast<size_t>(threads));

  // Each piece's first line and its slots: one a line, counted in parallel.
  std::vector<size_t> lineEnds(pieces.size());
  std::atomic<bool> stop = false;
  std::atomic<int64_t> bytesDone = 0;
  RunOnThreads(
      pieces.size(), stop, static_cast<int64_t>(text.size()),
      [&](size_t k) { lineEnds[k] = LineEnds(pieces[k].Text); }, [] { return int64_t{0}; });
  size_t slots = data.Points.size();
  for (size_t k = 0; k < pieces.size(); ++k) {
    pieces[k].FirstLine = lineNumber;
    pieces[k].First = slots;
    lineNumber += static_cast<int64_t>(lineEnds[k]);
    slots += lineEnds[k] + 1;
  }
  // Made in steps with their pages first written on the threads.
  platform::ResizeServed(data.Points, slots);
  platform::ResizeServed(data.Values, slots);

  // Each piece read on its own; a piece stops at its first bad line, or
  // when one before it has one (its own can come no earlier in the file).
  std::atomic<size_t> firstBad = pieces.size();
  RunOnThreads(
      pieces.size(), stop, static_cast<int64_t>(text.size()),
      [&](size_t k) {
        TTextPiece& piece = pieces[k];
        TLineReader reader = head;
        size_t from = 0, pumped = 0;
        try {
          for (int64_t number = piece.FirstLine; from < piece.Text.size(); ++number) {
            if (number % kLinesPerPump == 0) {
              if (stop || firstBad < k) return;
              bytesDone += static_cast<int64_t>(from - pumped);
              pumped = from;
            }
            const std::string_view line = NextLine(piece.Text, from);
            switch (reader.Read(line, number, false, kNoLimit)) {
              case TLineKind::Passed: break;
              case TLineKind::Fault:
                OnBadLine(reader, fileName, number, skipped ? &piece.Skipped : nullptr);
                break;
              case TLineKind::Point:
                data.Points[piece.First + piece.Points] = {reader.Numbers[0], reader.Numbers[1]};
                data.Values[piece.First + piece.Points] = reader.Numbers[2];
                ++piece.Points;
                break;
            }
          }
        } catch (...) {
          piece.Error = std::current_exception();
          for (size_t bad = firstBad; k < bad && !firstBad.compare_exchange_weak(bad, k);) {
          }
        }
      },
      [&] { return bytesDone.load(); });

  // Joined in file order: the first error, the lines skipped, the points.
  size_t points = pieces.empty() ? data.Points.size() : pieces[0].First;
  for (TTextPiece& piece : pieces) {
    if (piece.Error) std::rethrow_exception(piece.Error);
    if (skipped) {
      skipped->Count += piece.Skipped.Count;
      for (const int64_t line : piece.Skipped.First) NoteListed(*skipped, line);
    }
    std::copy(data.Points.begin() + static_cast<ptrdiff_t>(piece.First),
              data.Points.begin() + static_cast<ptrdiff_t>(piece.First + piece.Points),
              data.Points.begin() + static_cast<ptrdiff_t>(points));
    std::copy(data.Values.begin() + static_cast<ptrdiff_t>(piece.First),
              data.Values.begin() + static_cast<ptrdiff_t>(piece.First + piece.Points),
              data.Values.begin() + static_cast<ptrdiff_t>(points));
    points += piece.Points;
  }
  data.Points.resize(points);
  data.Values.resize(points);
  if (points == 0) throw EDataFileError(std::string(fileName) + ": holds no points");
  return data;
}

TDataPoints ReadPoints(std::string_view text, std::string_view fileName, char decimalSeparator,
                       const std::vector<std::string>& columns, TSkippedLines* skipped,
                       int32_t threads) {
  if (threads > 1)
    return ReadPointsOnThreads(text, fileName, decimalSeparator, columns, skipped, threads);
  TDataPoints data;
  const size_t lineCount = LineCount(text);
  data.Points.reserve(lineCount);
  data.Values.reserve(lineCount);
  ForEachPoint(text, fileName, decimalSeparator, std::numeric_limits<int64_t>::max(), columns,
               skipped, [&data](const TCellTexts&, const std::array<long double, 3>& numbers) {
                 data.Points.push_back({numbers[0], numbers[1]});
                 data.Values.push_back(numbers[2]);
               });
  return data;
}

}  // namespace

TStringCells ReadDataText(std::string_view text, std::string_view fileName,
                          const TDataReadOptions& options, TSkippedLines* skipped) {
  return WithDecimalMark(text, options, skipped, [&](char separator, TSkippedLines* lines) {
    return ReadCells(text, fileName, separator, options.Columns, lines);
  });
}

TStringCells ReadDataText(std::string_view text, std::string_view fileName, TDecimalMark mark) {
  return ReadDataText(text, fileName, TDataReadOptions{mark, {}, false});
}

TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName,
                               TDecimalMark mark) {
  return ReadDataPointsText(text, fileName, TDataReadOptions{mark, {}, false});
}

TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName,
                               const TDataReadOptions& options, TSkippedLines* skipped) {
  return WithDecimalMark(text, options, skipped, [&](char separator, TSkippedLines* lines) {
    return ReadPoints(text, fileName, separator, options.Columns, lines, options.Threads);
  });
}

TStringCells ReadDataFile(const std::string& path, TDecimalMark mark) {
  return ReadDataText(ReadWholeFile(path), path, mark);
}

TStringCells ReadDataFile(const std::string& path, const TDataReadOptions& options,
                          TSkippedLines* skipped) {
  return ReadDataText(ReadWholeFile(path), path, options, skipped);
}

TDataPoints ReadDataPoints(const std::string& path, TDecimalMark mark) {
  return ReadDataPointsText(ReadWholeFile(path), path, mark);
}

TDataPoints ReadDataPoints(const std::string& path, const TDataReadOptions& options,
                           TSkippedLines* skipped) {
  return ReadDataPointsText(ReadWholeFile(path), path, options, skipped);
}

std::string SkippedLinesText(const TSkippedLines& skipped) {
  std::string text;
  for (const int64_t line : skipped.First)
    text += (text.empty() ? "" : ", ") + std::to_string(line);
  if (skipped.Count > static_cast<int64_t>(skipped.First.size()))
    text += ", " + std::string(kEllipsis);
  return text;
}

std::vector<std::string> ParseColumnChoice(std::string_view text) {
  std::vector<std::string> columns;
  size_t at = 0;
  while (true) {
    const size_t comma = text.find(',', at);
    columns.emplace_back(
        Trimmed(text.substr(at, comma == std::string_view::npos ? comma : comma - at)));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  const bool blank =
      std::any_of(columns.begin(), columns.end(), [](const std::string& c) { return c.empty(); });
  if (columns.size() != kFieldsPerPoint || blank)
    throw std::invalid_argument(
        "expected three columns: X, Y and the value, e.g. 2,3,5 or Easting,Northing,Height");
  for (const std::string& column : columns)
    if (IsDigits(column) && column.find_first_not_of('0') == std::string::npos)
      throw std::invalid_argument("column " + column + ": columns count from 1");
  return columns;
}

TDataPreview PreviewDataText(std::string_view text, TDecimalMark mark, int32_t rows) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  TDataPreview preview;
  if (mark == TDecimalMark::Detect)
    mark = LooksLikeDecimalCommas(text) ? TDecimalMark::Comma : TDecimalMark::Point;
  preview.Mark = mark;
  const char separator = SeparatorOf(mark);
  size_t at = 0;
  std::string buffer;
  while (at <= text.size() && static_cast<int32_t>(preview.Rows.size()) < rows) {
    const std::string_view line = NextLine(text, at);
    if (IsBlankLine(line) || line.size() > kMaxDataLineLength) continue;
    std::vector<std::string>& row = preview.Rows.emplace_back();
    ForEachField(line, separator,
                 [&row](std::string_view field) { row.push_back(FieldText(field)); });
    preview.Fields = std::max(preview.Fields, static_cast<int32_t>(row.size()));
  }
  if (!preview.Rows.empty() && !preview.Rows[0].empty()) {
    const std::optional<std::string_view> first = CellText(preview.Rows[0][0], separator, buffer);
    preview.HasHeader = !first || !IsNumber(*first);
  }
  return preview;
}

TDataPreview PreviewDataFile(const std::string& path, TDecimalMark mark, int32_t rows) {
  return PreviewDataText(ReadWholeFile(path), mark, rows);
}

TStringCells DefaultDataCells() {
  constexpr int32_t kRows = static_cast<int32_t>(std::size(kDefaultData));
  TStringCells cells(kDefaultDataCols, kRows, 0, 1);
  for (int32_t row = 0; row < kRows; ++row)
    for (int32_t col = 0; col < kDefaultDataCols; ++col)
      cells.SetCells(col, row, kDefaultData[row][col]);
  return cells;
}
