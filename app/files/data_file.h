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
//  - when the locale's decimal separator is ',' the comma is part of the
//    number and only semicolons, tabs and blanks separate fields;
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
// most the points the reference triangulation takes (kMaxTriangulatedPoints);
// read as points for the fast engine, as many as memory holds.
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
  using std::runtime_error::runtime_error;
};

// The fields of one line: the first three, and how many there were.
struct TLineFields {
  std::array<std::string_view, 3> Fields;
  int32_t Count = 0;
};

// Splits line (without its line end) at the separators that apply with the
// given decimal separator.
TLineFields SplitDataLine(std::string_view line, char decimalSeparator);

// The points of text, the contents of a file called fileName (used only in
// messages). Numbers are read with platform::DecimalSeparator(). Throws
// EDataFileError "<fileName>:<line>: <reason>" for a line that is not a point.
TStringCells ReadDataText(std::string_view text, std::string_view fileName);

// The points of the file at path. Throws EDataFileError for a file that
// cannot be read and for a line that is not a point.
TStringCells ReadDataFile(const std::string& path);

// The same points as numbers, for a run that needs no grid: point i and
// value i are X, Y and the value of the file's i-th point, exactly as
// ParseNumber reads the cells ReadDataText would give; the same errors.
struct TDataPoints {
  std::vector<TFloatPoint> Points;
  std::vector<long double> Values;
};
TDataPoints ReadDataPointsText(std::string_view text, std::string_view fileName);
TDataPoints ReadDataPoints(const std::string& path);

// The grid the window starts with: the five default points under the titles.
TStringCells DefaultDataCells();
