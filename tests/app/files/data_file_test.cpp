/*
 * Checks the reading of data text from the line splitter up to whole files, with column choice,
 * skipping and preview on top. Fields and CellRows turn the results into plain string lists that
 * can be compared with literals. Failing cases compare the whole message, which begins with the
 * name handed to the reader and, where one line is to blame, its number counted from 1. The
 * decimal separator is shared by the whole process, so tests that change it do so through
 * SeparatorScope and the others count on '.'.
 */
#include "app/files/data_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/files/data_file_limit.h"
#include "platform/decimal_separator.h"
#include "platform/memory_size.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Cells takes the column before the row. The title row is included, so a text of two points gives
// three rows.
Rows CellRows(const TStringCells& cells) {
  Rows rows(cells.RowCount());
  for (int32_t row = 0; row < cells.RowCount(); ++row)
    for (int32_t col = 0; col < cells.ColCount(); ++col) rows[row].push_back(cells.Cells(col, row));
  return rows;
}

// The line is split from a buffer of exactly its size, as the end of a file
// would be, so that the sanitizer build sees any read past its end.
std::vector<std::string> Fields(std::string_view line, char decimalSeparator) {
  // An empty line gives an array of length zero, which is valid to create and to view.
  const auto buffer = std::make_unique<char[]>(line.size());
  std::copy(line.begin(), line.end(), buffer.get());
  TLineFields split = SplitDataLine(std::string_view(buffer.get(), line.size()), decimalSeparator);
  std::vector<std::string> fields;
  // Count can exceed three, as with "1,2,3,4,5", but just the first three Fields are read. Later
  // ones show as "...", which checks their number and not their text.
  for (int32_t i = 0; i < split.Count; ++i) fields.emplace_back(i < 3 ? split.Fields[i] : "...");
  return fields;
}

// Sets the decimal separator for one test and puts '.' back afterwards.
struct SeparatorScope {
  // The destructor also runs when a test leaves early. It sets '.' and not the former value, so an
  // inner scope would undo an outer one.
  explicit SeparatorScope(char separator) { platform::SetDecimalSeparator(separator); }
  ~SeparatorScope() { platform::SetDecimalSeparator('.'); }
};

// The decimal separator decides what a comma means: "1,2,3" is three fields with '.', but a single
// field with ',', where semicolons, tabs and blanks are left to separate.
TEST(SplitDataLine, SeparatesFieldsAsDocumented) {
  struct Case {
    std::string line;
    char decimalSeparator;
    std::vector<std::string> fields;
  } cases[] = {
      {"1,2,3", '.', {"1", "2", "3"}},
      {"1;2;3", '.', {"1", "2", "3"}},
      {"1\t2\t3", '.', {"1", "2", "3"}},
      {"1 2 3", '.', {"1", "2", "3"}},
      {"  1 ,\t2 ;  3  ", '.', {"1", "2", "3"}},  // blanks around a separator belong to it
      {"1   2\t\t3", '.', {"1", "2", "3"}},       // runs of blanks are one separator
      {"1,,3", '.', {"1", "", "3"}},              // an empty field between two commas
      {"1,2,3,", '.', {"1", "2", "3", "..."}},    // a trailing comma opens a fourth field
      {"1,2,\"3\"", '.', {"1", "2", "\"3\""}},    // the closing quote ends the line
      {"1,2", '.', {"1", "2"}},
      {"1,2,3,4,5", '.', {"1", "2", "3", "...", "..."}},
      {"", '.', {}},
      {"1,5;2,5;3", ',', {"1,5", "2,5", "3"}},  // with ',' as decimal separator
      {"1,5 2,5\t3", ',', {"1,5", "2,5", "3"}},
      {"1,2,3", ',', {"1,2,3"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Fields(c.line, c.decimalSeparator), c.fields) << "line '" << c.line << "'";
}

TEST(ReadDataText, ReadsPointsUnderTheTitles) {
  struct Case {
    std::string text;
    Rows points;
  } cases[] = {
      {"0,0,0\n100,0,0\n50,50,1000\n", {{"0", "0", "0"}, {"100", "0", "0"}, {"50", "50", "1000"}}},
      {"x;y;z\n1;2;3", {{"1", "2", "3"}}},                  // header, no final line end
      {"\n  \nX Y Value\n\n1 2 3\n\n", {{"1", "2", "3"}}},  // blank lines around the header
      {"1,2,3\r\n4,5,6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
      {"\xEF\xBB\xBFX,Y,V\n1,2,3\n", {{"1", "2", "3"}}},  // byte order mark
      {"-1.5e2\t+.5\t7E0", {{"-1.5e2", "+.5", "7E0"}}},
  };
  for (const Case& c : cases) {
    // Row 0 holds these fixed titles whatever the header said, and also when the text has none, so
    // the points start at row 1.
    Rows expected = {{"X", "Y", "Value"}};
    expected.insert(expected.end(), c.points.begin(), c.points.end());
    TStringCells cells = ReadDataText(c.text, "data.txt");
    EXPECT_EQ(CellRows(cells), expected) << c.text;
    EXPECT_EQ(cells.FixedRows(), 1);
    EXPECT_EQ(cells.FixedCols(), 0);
  }
}

TEST(ReadDataText, ReportsTheFirstBadLineWithItsNumber) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"X,Y,V\n1,2,3\n\n4,abc,6\n7,8,x\n", "data.txt:4: 'abc' is not a valid floating point value"},
      {"1,2,abc\n",
       "data.txt:1: 'abc' is not a valid floating point value"},  // a number first: no header
      {"X,Y,V\nX,Y,V\n", "data.txt:2: 'X' is not a valid floating point value"},  // one header only
      {"1,,3\n", "data.txt:1: '' is not a valid floating point value"},
      {"1,2\n", "data.txt:1: expected 3 fields (X, Y, value), found 2"},
      {"1,2,3\n\n1,2,3,4\n", "data.txt:3: expected 3 fields (X, Y, value), found 4"},
      {"", "data.txt: holds no points"},
      {"X,Y,Value\n\n", "data.txt: holds no points"},
  };
  for (const Case& c : cases) {
    try {
      ReadDataText(c.text, "data.txt");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EDataFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// Without a mark argument the reader follows the program separator: under ',' the field 1,5 is one
// number and 1.5 is none.
TEST(ReadDataText, ReadsDecimalCommasWithTheLocaleSeparator) {
  SeparatorScope comma(',');
  EXPECT_EQ(CellRows(ReadDataText("X;Y;V\n1,5;2,5;3\n", "d")),
            (Rows{{"X", "Y", "Value"}, {"1,5", "2,5", "3"}}));
  EXPECT_THROW(ReadDataText("1.5;2;3\n", "d"), EDataFileError);
}

TEST(ReadDataText, DetectsTheDecimalMarkAndWritesTheProgramSeparator) {
  struct Case {
    std::string text;
    TDecimalMark mark;
    char programSeparator;
    Rows points;  // empty: an error
    std::string message = "";
  } cases[] = {
      {"1.5,2,3\n", TDecimalMark::Detect, '.', {{"1.5", "2", "3"}}},
      {"X;Y;V\n1,5;2;-3,25e1\n", TDecimalMark::Detect, '.', {{"1.5", "2", "-3.25e1"}}},
      {"1,5\t2\t3\n4 5,0 6\n", TDecimalMark::Detect, '.', {{"1.5", "2", "3"}, {"4", "5.0", "6"}}},
      {"1;2;3\n1,5;2;3\n", TDecimalMark::Detect, '.', {{"1", "2", "3"}, {"1.5", "2", "3"}}},
      {"1,5;2;3\n", TDecimalMark::Comma, ',', {{"1,5", "2", "3"}}},
      {"1.5;2;3\n", TDecimalMark::Point, ',', {{"1,5", "2", "3"}}},  // point file, comma program
      {"1.5;2;3\n", TDecimalMark::Detect, ',', {{"1,5", "2", "3"}}},
      {"X;Y;V\n1.5;2;3\n",
       TDecimalMark::Comma,
       '.',
       {},
       "d:2: '1.5' is not a valid floating point value"},
      {"1,5;2;3\n", TDecimalMark::Point, '.', {}, "d:1: expected 3 fields (X, Y, value), found 4"},
      // Both readings fail: the one that got further reports.
      {"1,5;2;3\n2;3;4\n5;6;x\n",
       TDecimalMark::Detect,
       '.',
       {},
       "d:3: 'x' is not a valid floating point value"},
      {"1,2,3\n4.5;6;x\n",
       TDecimalMark::Detect,
       '.',
       {},
       "d:2: 'x' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SeparatorScope program(c.programSeparator);
    // Empty points, not the message, select the failing branch, so a case that must read needs at
    // least one point.
    if (c.points.empty()) {
      try {
        ReadDataText(c.text, "d", c.mark);
        ADD_FAILURE() << "no error";
      } catch (const EDataFileError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
      }
      continue;
    }
    Rows expected = {{"X", "Y", "Value"}};
    expected.insert(expected.end(), c.points.begin(), c.points.end());
    EXPECT_EQ(CellRows(ReadDataText(c.text, "d", c.mark)), expected);
  }
}

TEST(ReadDataText, QuotedFieldsKeepBlanksAndSeparators) {
  // Splitting leaves the quotes on the field. FieldText then removes the outer pair, turns a
  // doubled quote into one, and passes an unquoted field through unchanged.
  EXPECT_EQ(Fields("\"a, b\",\" 2 \";3", '.'),
            (std::vector<std::string>{"\"a, b\"", "\" 2 \"", "3"}));
  EXPECT_EQ(FieldText("\" 2 \""), " 2 ");
  EXPECT_EQ(FieldText("\"say \"\"hi\"\"\""), "say \"hi\"");
  EXPECT_EQ(FieldText("\"\""), "");
  EXPECT_EQ(FieldText("5"), "5");
  // The quoted " 1 " counts as a number and keeps its blanks in the cell. A quoted empty field
  // passes as a title but not as a number, which the last check shows.
  EXPECT_EQ(CellRows(ReadDataText("\"X, m\",\"Y\",\"\"\n\" 1 \",2,\"3\"\n", "d")),
            (Rows{{"X", "Y", "Value"}, {" 1 ", "2", "3"}}));
  EXPECT_THROW(ReadDataText("1,\"\",3\n", "d"), EDataFileError);
}

TEST(ReadDataFile, ReadsAFileAndNamesAMissingOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("points.csv").toStdString();
  std::ofstream(path) << "X,Y,Value\n0,0,1\n1,0,2\n0,1,3\n";
  // Four rows are the titles and three points.
  EXPECT_EQ(ReadDataFile(path).RowCount(), 4);

  const std::string missing = dir.filePath("missing.csv").toStdString();
  EXPECT_THROW(
      {
        try {
          ReadDataFile(missing);
        } catch (const EDataFileError& error) {
          EXPECT_EQ(std::string(error.what()),
                    missing + ": cannot open: No such file or directory");
          throw;
        }
      },
      EDataFileError);
  EXPECT_THROW(ReadDataFile(dir.path().toStdString()), EDataFileError);
}

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Returning "no error" makes a read that succeeds show up as a mismatch in the caller's one
// comparison. Exceptions of other types pass through and fail the test.
std::string MessageOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const EDataFileError& error) {
    return error.what();
  }
  return "no error";
}

// Text that is no data gets a short message: the bad field quoted with at
// most 40 characters, never the whole line.
TEST(ReadDataText, HostileTextGetsAShortClearMessage) {
  // 100 << 20 is 104857600, the count that the message for this line must give.
  const std::string longLine(100 << 20, '7');  // 100 MB
  std::string manyFields;
  // 30000 times "1," is 60000 characters, below the limit of 65536, so the field count is reported
  // and not the length. The trailing comma opens one more field, hence 30001.
  for (int i = 0; i < 30000; ++i) manyFields += "1,";
  struct Case {
    const char* name;
    // Texts with a NUL are built with an explicit length, 19 and 16 bytes, because a plain literal
    // would end at the NUL. The literal with \xfe is split before the 3, which would otherwise be
    // read as a further hex digit of the escape.
    std::string text;
    std::string message;
  } cases[] = {
      {"a NUL byte", std::string("X,Y,V\n1,2,3\n1,2\0,3\n", 19),
       "data.txt:3: holds a NUL byte: not a text file"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "data.txt:3: holds a NUL byte: not a text file"},
      {"a 100 MB line", "1,2,3\n" + longLine,
       "data.txt:2: line too long: 104857600 characters (at most 65536)"},
      {"a million fields", "1,2,3\n" + std::string(2000000, ','),
       "data.txt:2: line too long: 2000000 characters (at most 65536)"},
      {"thirty thousand fields", manyFields,
       "data.txt:1: expected 3 fields (X, Y, value), found 30001"},
      {"a long bad field", "1,2," + std::string(1000, 'x'),
       "data.txt:1: '" + std::string(40, 'x') + "\u2026' is not a valid floating point value"},
      {"forty characters are shown whole", "1,2," + std::string(40, 'x'),
       "data.txt:1: '" + std::string(40, 'x') + "' is not a valid floating point value"},
      {"invalid UTF-8",
       "1,2,\xff\xfe"
       "3\n",
       "data.txt:1: '\uFFFD\uFFFD"
       "3' is not a valid floating point value"},
      {"a cut character", "1,2,\xc3", "data.txt:1: '\uFFFD' is not a valid floating point value"},
      {"UTF-8 letters count as one", "1,2," + std::string(20, 'a') + Repeat("\u00e9", 30),
       "data.txt:1: '" + std::string(20, 'a') + Repeat("\u00e9", 20) +
           "\u2026' is not a valid floating point value"},
      {"control characters", "1,2,\x1b[2J",
       "data.txt:1: '\uFFFD[2J' is not a valid floating point value"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageOf([&] { ReadDataText(c.text, "data.txt"); }), c.message) << c.name;
}

// Only plain files are read: the others are refused before any reading, so
// nothing can block (a pipe without a writer) or run forever (/dev/zero).
// A file one byte beyond what this machine's memory holds is refused before
// reading too; one beyond the former fixed 256 MB is read (and found to be
// zeros, not text).
TEST(ReadDataFile, RefusesWhatIsNotAPlainFileOrTooLarge) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string fifo = dir.filePath("fifo").toStdString();
  // An ASSERT, because without the pipe its case would test a missing file instead.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse files: their size costs no disk.
  auto sparse = [&dir](const char* name, int64_t size) {
    const std::string path = dir.filePath(name).toStdString();
    // truncate needs an existing file, so the comma expression first creates it with a temporary
    // stream. That stream stays open until the statement ends, but nothing was written to it, so
    // closing it does not alter the size.
    EXPECT_EQ(::truncate((std::ofstream(path), path.c_str()), size), 0);
    return path;
  };
  // The limit comes from the machine running the test, so the message for the huge file is put
  // together from it and not written out.
  const int64_t most = MaxDataFileBytes(platform::UsableMemoryBytes());
  const std::string huge = sparse("huge.txt", most + 1);
  // This size must lie within the machine's limit for the read to get as far as the zeros. By the
  // formula n + (n / 6 + 1) * 48 that takes about 2.4 GB of usable memory.
  const std::string big = sparse("big.txt", (int64_t{256} << 20) + 1);
  const std::string folder = dir.path().toStdString();
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {folder, folder + ": cannot open: Is a directory"},
      {fifo, fifo + ": cannot open: not a regular file"},
      {"/dev/zero", "/dev/zero: cannot open: not a regular file"},
      {huge, huge + ": too large: " + std::to_string(most + 1) + " bytes (at most " +
                 std::to_string(most) + " with this machine's memory)"},
      {big, big + ":1: holds a NUL byte: not a text file"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf([&] { ReadDataFile(c.path); }), c.message);
}

TEST(DefaultDataCells, HoldsTheFiveDefaultPoints) {
  EXPECT_EQ(CellRows(DefaultDataCells()), (Rows{{"X", "Y", "Value"},
                                                {"0", "0", "0"},
                                                {"100", "0", "0"},
                                                {"100", "100", "0"},
                                                {"0", "100", "0"},
                                                {"50", "50", "1000"}}));
}

}  // namespace

namespace {

struct OptionsCase {
  const char* text;
  // Positions counted from 1 or header names, in the order X, Y, value. An empty list stands for
  // lines of exactly three fields.
  std::vector<std::string> columns;
  bool skip;
  Rows rows;          // the points read, titles first
  int64_t skipped;    // lines skipped
  std::string lines;  // SkippedLinesText
};

}  // namespace

TEST(ReadDataText, ReadsChosenColumnsAndSkipsBadLinesOnRequest) {
  const Rows titles = {{"X", "Y", "Value"}};
  auto with = [&titles](Rows points) {
    Rows rows = titles;
    rows.insert(rows.end(), points.begin(), points.end());
    return rows;
  };
  const OptionsCase cases[] = {
      {"id;E;N;code;H\nP1;1;2;a;3\nP2;4;5;b;6\n",
       {"2", "3", "5"},
       false,
       with({{"1", "2", "3"}, {"4", "5", "6"}}),
       0,
       ""},
      {"id;E;N;code;H\nP1;1;2;a;3\n", {"e", "N", " H "}, false, with({{"1", "2", "3"}}), 0, ""},
      {"P1 1 2 3\nP2 4 5 6 extra\n",
       {"4", "3", "2"},
       false,
       with({{"3", "2", "1"}, {"6", "5", "4"}}),
       0,
       ""},
      {"E;N;H;note\n1,5;2;3;x\n", {"1", "2", "3"}, false, with({{"1.5", "2", "3"}}), 0, ""},
      {"x,y,v\n1,2,3\n4,,6\n7,8,9\nn/a,1,1\n\n1,2\n5,5,5\n",
       {},
       true,
       with({{"1", "2", "3"}, {"7", "8", "9"}, {"5", "5", "5"}}),
       3,
       "3, 5, 7"},
      {"1;2;3\n4;5\n", {"1", "2", "3"}, true, with({{"1", "2", "3"}}), 1, "2"},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.text);
    TSkippedLines skipped;
    const TStringCells cells = ReadDataText(
        c.text, "d", TDataReadOptions{TDecimalMark::Detect, c.columns, c.skip}, &skipped);
    EXPECT_EQ(CellRows(cells), c.rows);
    EXPECT_EQ(skipped.Count, c.skipped);
    EXPECT_EQ(SkippedLinesText(skipped), c.lines);
  }
  // Twelve bad lines: the first ten are listed.
  std::string text = "1,2,3\n";
  for (int i = 0; i < 12; ++i) text += "bad\n";
  TSkippedLines many;
  ReadDataText(text, "d", TDataReadOptions{TDecimalMark::Point, {}, true}, &many);
  EXPECT_EQ(many.Count, 12);
  EXPECT_EQ(SkippedLinesText(many), "2, 3, 4, 5, 6, 7, 8, 9, 10, 11, \u2026");
}

// Fields is filled when a line is too wide and no columns were chosen, here with 4. A missing
// column, a short line and a text without points leave it 0. With skipping on, bad lines raise no
// error of their own, so a text of nothing else ends as one that holds no points.
TEST(ReadDataText, ColumnAndSkippingErrorsNameTheirCause) {
  struct Case {
    const char* text;
    std::vector<std::string> columns;
    bool skip;
    std::string message;
    int32_t fields;  // the wide line's fields
  } cases[] = {
      {"id;E;N;H\n1;2;3;4\n", {}, false, "d:2: expected 3 fields (X, Y, value), found 4", 4},
      {"id;E;N\n1;2;3\n", {"1", "2", "Height"}, false, "d:1: no column 'Height' in the header", 0},
      {"1;2;3\n4;5\n", {"1", "2", "3"}, false, "d:2: expected 3 fields, found 2", 0},
      {"bad\nworse\n", {}, true, "d: holds no points", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadDataText(c.text, "d", TDataReadOptions{TDecimalMark::Point, c.columns, c.skip});
      ADD_FAILURE() << "no error";
    } catch (const EDataFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_EQ(error.Fields, c.fields);
    }
  }
}

TEST(ParseColumnChoice, TakesThreePositionsOrNames) {
  EXPECT_EQ(ParseColumnChoice("2,3,5"), (std::vector<std::string>{"2", "3", "5"}));
  EXPECT_EQ(ParseColumnChoice(" Easting , Northing,Height"),
            (std::vector<std::string>{"Easting", "Northing", "Height"}));
  // Refused are a wrong number of entries, an empty entry, and position 0, since positions start
  // at 1.
  for (const char* bad : {"1,2", "1,2,3,4", "1,,3", "0,1,2", ""})
    EXPECT_THROW(ParseColumnChoice(bad), std::invalid_argument) << bad;
}

TEST(PreviewDataText, SplitsTheFirstRowsWithTheMarkTheColumnsWouldUse) {
  // The limit of 3 rows includes the header but not the blank line, so the row of nines is left
  // out. Fields lose their quotes, as "H m" does, but 1,5 keeps the file's comma although the
  // program separator is '.'.
  const TDataPreview preview =
      PreviewDataText("E;N;\"H m\";x\n1,5;2;3;4\n\n5;6;7;8\n9;9;9;9\n", TDecimalMark::Detect, 3);
  EXPECT_EQ(preview.Mark, TDecimalMark::Comma);
  EXPECT_TRUE(preview.HasHeader);
  EXPECT_EQ(preview.Fields, 4);
  EXPECT_EQ(preview.Rows,
            (std::vector<std::vector<std::string>>{
                {"E", "N", "H m", "x"}, {"1,5", "2", "3", "4"}, {"5", "6", "7", "8"}}));
}
