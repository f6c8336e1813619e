#include "app/files/data_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

#include "platform/decimal_separator.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows CellRows(const TStringCells& cells) {
  Rows rows(cells.RowCount());
  for (int32_t row = 0; row < cells.RowCount(); ++row)
    for (int32_t col = 0; col < cells.ColCount(); ++col) rows[row].push_back(cells.Cells(col, row));
  return rows;
}

std::vector<std::string> Fields(std::string_view line, char decimalSeparator) {
  TLineFields split = SplitDataLine(line, decimalSeparator);
  std::vector<std::string> fields;
  for (int32_t i = 0; i < split.Count; ++i) fields.emplace_back(i < 3 ? split.Fields[i] : "...");
  return fields;
}

// Sets the decimal separator for one test and puts '.' back afterwards.
struct SeparatorScope {
  explicit SeparatorScope(char separator) { platform::SetDecimalSeparator(separator); }
  ~SeparatorScope() { platform::SetDecimalSeparator('.'); }
};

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
      {"1,2,abc\n", "data.txt:1: 'abc' is not a valid floating point value"},  // a number first: no header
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

TEST(ReadDataText, ReadsDecimalCommasWithTheLocaleSeparator) {
  SeparatorScope comma(',');
  EXPECT_EQ(CellRows(ReadDataText("X;Y;V\n1,5;2,5;3\n", "d")), (Rows{{"X", "Y", "Value"}, {"1,5", "2,5", "3"}}));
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
      {"X;Y;V\n1.5;2;3\n", TDecimalMark::Comma, '.', {}, "d:2: '1.5' is not a valid floating point value"},
      {"1,5;2;3\n", TDecimalMark::Point, '.', {}, "d:1: expected 3 fields (X, Y, value), found 4"},
      // Both readings fail: the one that got further reports.
      {"1,5;2;3\n2;3;4\n5;6;x\n", TDecimalMark::Detect, '.', {}, "d:3: 'x' is not a valid floating point value"},
      {"1,2,3\n4.5;6;x\n", TDecimalMark::Detect, '.', {}, "d:2: 'x' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SeparatorScope program(c.programSeparator);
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
  EXPECT_EQ(Fields("\"a, b\",\" 2 \";3", '.'), (std::vector<std::string>{"\"a, b\"", "\" 2 \"", "3"}));
  EXPECT_EQ(FieldText("\" 2 \""), " 2 ");
  EXPECT_EQ(FieldText("\"say \"\"hi\"\"\""), "say \"hi\"");
  EXPECT_EQ(FieldText("\"\""), "");
  EXPECT_EQ(FieldText("5"), "5");
  EXPECT_EQ(CellRows(ReadDataText("\"X, m\",\"Y\",\"\"\n\" 1 \",2,\"3\"\n", "d")),
            (Rows{{"X", "Y", "Value"}, {" 1 ", "2", "3"}}));
  EXPECT_THROW(ReadDataText("1,\"\",3\n", "d"), EDataFileError);
}

TEST(ReadDataFile, ReadsAFileAndNamesAMissingOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("points.csv").toStdString();
  std::ofstream(path) << "X,Y,Value\n0,0,1\n1,0,2\n0,1,3\n";
  EXPECT_EQ(ReadDataFile(path).RowCount(), 4);

  const std::string missing = dir.filePath("missing.csv").toStdString();
  EXPECT_THROW(
      {
        try {
          ReadDataFile(missing);
        } catch (const EDataFileError& error) {
          EXPECT_EQ(std::string(error.what()), missing + ": cannot open: No such file or directory");
          throw;
        }
      },
      EDataFileError);
  EXPECT_THROW(ReadDataFile(dir.path().toStdString()), EDataFileError);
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
