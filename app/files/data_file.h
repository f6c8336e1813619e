// Reading a text file of points into a grid of cells, for the command line.
//
// The result is laid out like the window's grid: three columns, row 0 the
// titles "X", "Y", "Value", one point per row from row 1, so the file goes
// through the same grid reader and mesh assembly as typed data.
//
// The file format, line by line:
//  - one point per line: X, Y and the value, each read by ParseNumber;
//  - fields are separated by commas, semicolons, tabs or blanks; blanks
//    around a comma or semicolon belong to the separator, runs of blanks are
//    one separator, and two commas in a row enclose an empty (bad) field;
//  - numbers are written with a decimal point or with a decimal comma (the
//    file's decimal mark); with a decimal comma the comma is part of the
//    number and only semicolons, tabs and blanks separate fields;
//  - a field may be enclosed in double quotes, which keep blanks and
//    separators inside it; a doubled quote inside stands for one quote;
//  - blank lines are skipped; a line may end in "\r\n"; a leading UTF-8 byte
//    order mark is ignored;
//  - the first non-blank line is a header, and skipped, when its first field
//    is not a number; any later line must be a point.
// Line numbers in messages count every line of the file from 1; a bad field
// is quoted with at most 40 characters (then "…").
//
// Two choices widen what can be read (TDataReadOptions):
//  - the columns: X, Y and the value taken from any three fields, each named
//    by its position (from 1) or by its header's text (case ignored; the
//    first non-blank line is then always the header). A line needs the
//    fields chosen, and may hold more. Without a choice a line holds
//    exactly three fields. With decimals detected, a line that holds
//    semicolons or tabs as well as commas is read with decimal commas first;
//  - skipping bad lines: a line that is not a point (too few fields, a field
//    that is no number, too long) is passed over and counted instead of
//    refusing the file (TSkippedLines); a file with no good line is still
//    refused. With decimals detected, the mark that skips fewer lines wins.
//
// Limits, so that no file can hang the program or exhaust its memory: only
// plain files are read (a directory, pipe or device is refused before
// reading, and opening never waits for a pipe's writer); a file holds at most
// as many bytes as this machine's memory holds with the points they may
// make (MaxDataFileBytes, app/files/data_file_limit.h), a line at most
// kMaxDataLineLength characters; a NUL byte marks a file as not text. Read
// into grid cells, a file holds at most MaxGridPoints() points (a quarter of
// the memory, never fewer than 4,194,304); read as points for the fast
// engine, as many as its size allows.
//
// A long file does not hold up the window: every few thousand lines the
// reading reports how far it has got (platform::RunStage::ReadingFile, bytes
// of bytes) and calls platform::ProcessMessages(). A pump that throws ends
// the reading with its exception, and nothing is returned.
//
// Read as points on several threads (TDataReadOptions::Threads), the lines
// up to the header's are read first, then the rest is cut into pieces of
// whole lines, one a thread, each stored in its own slots and joined in file
// order: the same points, the same lines skipped and the same first bad
// line as reading line by line. The calling thread meanwhile reports the
// progress and pumps every few milliseconds.
//
// The decimal mark is either given or detected: a file is read with decimal
// points and, when that fails, with decimal commas ("render
// --decimal-comma"). Whatever the file's mark, the cells hold the numbers with
// the program's decimal separator (platform::DecimalSeparator()), the one
// the grid reader expects.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/plot/grid_cells.h"
#include "triangulation/point_lists.h"

// Three numbers of a thousand digits each fit many times over.
inline constexpr size_t kMaxDataLineLength = size_t{64} << 10;

// A file that cannot be read or a line that is not a point; the message
// names the file (and the line).
class EDataFileError : public std::runtime_error {
 public:
  explicit EDataFileError(const std::string& message, int64_t line = 0, bool skippable = false,
                          int32_t fields = 0)
      : std::runtime_error(message), Line(line), Skippable(skippable), Fields(fields) {}
  int64_t Line;    // the line at fault; 0 for the file as a whole
  bool Skippable;  // a bad line that skipping bad lines would pass over
  int32_t Fields;  // more fields than a point without chosen columns: how many; else 0
};

// How the numbers of a file write their decimals.
enum class TDecimalMark {
  Locale,  // the program's decimal separator
  Point,
  Comma,
  Detect,  // Point, and Comma when reading with Point fails
};

// How a file is read: the decimal mark, the columns, and what bad lines do.
struct TDataReadOptions {
  TDecimalMark Mark = TDecimalMark::Locale;
  // Empty, or X, Y and the value: each a position from 1 ("2") or a header's text.
  std::vector<std::string> Columns;
  bool SkipBadLines = false;
  // Reading as points: on this many threads, each reading its own piece of
  // the file; the same points and errors as on one.
  int32_t Threads = 1;
};

// The lines skipped: how many, and the numbers of the first few.
struct TSkippedLines {
  static constexpr size_t kListed = 10;
  int64_t Count = 0;
  std::vector<int64_t> First;
};

// "102, 206, 331" and ", …" when more were skipped than listed.
std::string SkippedLinesText(const TSkippedLines& skipped);

// The columns of a "--columns" text: three names or positions separated by
// commas ("2,3,5", "Easting,Northing,Elevation"); throws std::invalid_argument.
std::vector<std::string> ParseColumnChoice(std::string_view text);

// The first rows of a file, split into their fields (unquoted), for choosing
// its columns; the decimal mark is the one the columns would be read with.
struct TDataPreview {
  std::vector<std::vector<std::string>> Rows;  // the first non-blank lines, header included
  bool HasHeader = false;                      // the first row is not numbers
  int32_t Fields = 0;                          // the most fields in a row
  TDecimalMark Mark = TDecimalMark::Point;
};
TDataPreview PreviewDataText(std::string_view text, TDecimalMark mark, int32_t rows);
TDataPreview PreviewDataFile(const std::string& path, TDecimalMark mark, int32_t rows);

// The fields of one line: the first three, and how many there were.
struct TLineFields {
  std::array<std::string_view, 3> Fields;
  int32_t Count = 0;
};

// Splits line (without its line end) at the separators that apply with the
// given decimal separator. A quoted field is returned with its quotes.
TLineFields SplitDataLine(std::string_view line, char decimalSeparator);

// The text of a field as SplitDataLine returns it: without its enclosing
// quotes, a doubled quote read as one.
std::string FieldText(std::string_view field);

// The points of text, the contents of a file called fileName (used only in
// messages). Throws EDataFileError "<fileName>:<line>: <reason>" for a line
// that is not a point; with Detect, the error of the reading that got
// further.
TStringCells ReadDataText(std::string_view text, std::string_view fileName,
                          TDecimalMark mark = TDecimalMark::Locale);

// The points of the file at path. Throws EDataFileError for a file that
// cannot be read and for a line that is not a point.
TStringCells ReadDataFile(const std::string& path, TDecimalMark mark = TDecimalMark::Locale);

// The same with columns and bad lines as options says; the lines skipped go
// to skipped when given.
TStringCells ReadDataText(std::string_view text, std::string_view fileName,
                          const TDataReadOptions& options, TSkippedLines* skipped = nullptr);
TStringCells ReadDataFile(const std::string& path, const TDataReadOptions& options,
                          TSkippedLines* skipped = nullptr);

// The same points as numbers, for a run that needs no grid: point i and
// value i are X, Y and the value of the file's i-th point, exactly as
// ParseNumber reads the cells ReadDataText would give; the same errors.
struct TDataPoints {
  std::vector<TFloatPoint> Points;
  std::vector<long double> Values;
};
TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName,
                               TDecimalMark mark = TDecimalMark::Locale);
TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName,
                               const TDataReadOptions& options, TSkippedLines* skipped = nullptr);
TDataPoints ReadDataPoints(const std::string& path, TDecimalMark mark = TDecimalMark::Locale);
TDataPoints ReadDataPoints(const std::string& path, const TDataReadOptions& options,
                           TSkippedLines* skipped = nullptr);

// The grid the window starts with: the five default points under the titles.
TStringCells DefaultDataCells();
