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
// Limits, so that no file can hang the program or exhaust its memory: only
// plain files are read (a directory, pipe or device is refused before
// reading, and opening never waits for a pipe's writer); a file holds at most
// kMaxDataFileBytes bytes, a line at most kMaxDataLineLength characters; a
// NUL byte marks a file as not text. Read into grid cells, a file holds at
// most 4,194,304 points (a grid of them takes some 400 MB); read as points
// for the fast engine, as many as memory holds.
//
// A long file does not hold up the window: every few thousand lines the
// reading reports how far it has got (platform::RunStage::ReadingFile, bytes
// of bytes) and calls platform::ProcessMessages(). A pump that throws ends
// the reading with its exception, and nothing is returned.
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

// Some ten million points written out in full.
inline constexpr int64_t kMaxDataFileBytes = int64_t{256} << 20;
// Three numbers of a thousand digits each fit many times over.
inline constexpr size_t kMaxDataLineLength = size_t{64} << 10;

// A file that cannot be read or a line that is not a point; the message
// names the file (and the line).
class EDataFileError : public std::runtime_error {
 public:
  explicit EDataFileError(const std::string& message, int64_t line = 0)
      : std::runtime_error(message), Line(line) {}
  int64_t Line;  // the line at fault; 0 for the file as a whole
};

// How the numbers of a file write their decimals.
enum class TDecimalMark {
  Locale,  // the program's decimal separator
  Point,
  Comma,
  Detect,  // Point, and Comma when reading with Point fails
};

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

// The same points as numbers, for a run that needs no grid: point i and
// value i are X, Y and the value of the file's i-th point, exactly as
// ParseNumber reads the cells ReadDataText would give; the same errors.
struct TDataPoints {
  std::vector<TFloatPoint> Points;
  std::vector<long double> Values;
};
TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName,
                               TDecimalMark mark = TDecimalMark::Locale);
TDataPoints ReadDataPoints(const std::string& path, TDecimalMark mark = TDecimalMark::Locale);

// The grid the window starts with: the five default points under the titles.
TStringCells DefaultDataCells();
