/*
 * Checks the text made from a grid of cells: how it looks, which cells it refuses, and that
 * ReadDataText gets the same cells back from it. Grid builds the input and DataRows copies the
 * point rows out for comparison. The process-wide decimal separator shapes the text as well: with
 * '.' the fields are parted by commas, with ',' by semicolons.
 */
#include "app/files/data_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/decimal_separator.h"
#include "tests/support/grid_rows.h"

namespace {

struct SeparatorScope {
  explicit SeparatorScope(char separator) { platform::SetDecimalSeparator(separator); }
  ~SeparatorScope() { platform::SetDecimalSeparator('.'); }
};

// The window's grid with rowCount rows.
TStringCells Grid(const test_support::Rows& rows, int32_t rowCount = 100) {
  // The default of 100 rows is more than the literal cases fill, so the writer has to find the
  // last filled row itself.
  return test_support::Grid(rows, 3, rowCount);
}

// Rows 1 .. last of cells, as texts.
std::vector<std::vector<std::string>> DataRows(const TStringCells& cells, int32_t last) {
  // last is included and must be below the row count; row 0 is left out as the titles.
  std::vector<std::vector<std::string>> rows;
  for (int32_t row = 1; row <= last; ++row)
    rows.push_back({cells.Cells(0, row), cells.Cells(1, row), cells.Cells(2, row)});
  return rows;
}

TEST(DataFileText, WritesTitlesAndRowsToTheLastFilledOne) {
  // The blanks in " 5 " survive because the field is quoted.
  EXPECT_EQ(DataFileText(Grid({{"X", "Y", "Value"}, {"0", "0", "0"}, {" 5 ", "1e3", "-.5"}})),
            "X,Y,Value\n0,0,0\n\" 5 \",1e3,-.5\n");
  // Titles that need quotes; a first title that reads as a number gives way.
  EXPECT_EQ(DataFileText(Grid({{"East, m", "", "say \"z\""}, {"1", "2", "3"}})),
            "\"East, m\",\"\",\"say \"\"z\"\"\"\n1,2,3\n");
  // A first title of 7 would make the line look like a point when read back, so all three titles
  // are replaced.
  EXPECT_EQ(DataFileText(Grid({{"7", "Y", "V"}, {"1", "2", "3"}})), "X,Y,Value\n1,2,3\n");
  EXPECT_EQ(DataFileText(Grid({{"X", "Y", "V"}})), "X,Y,V\n");
  SeparatorScope comma(',');
  EXPECT_EQ(DataFileText(Grid({{"X", "Y", "V"}, {"1,5", "2", "3"}})), "X;Y;V\n1,5;2;3\n");
}

// Rows count from 1 below the titles, Col from 0. The empty row 2 is refused because row 3 is
// filled; it is not one of the trailing rows that are dropped. The message uses the fixed column
// names, so it says Value where the grid's title is V.
TEST(DataFileText, RefusesACellThatWouldNotReadBack) {
  struct Case {
    std::vector<std::vector<std::string>> rows;
    int32_t col, row;
    std::string message;
  } cases[] = {
      {{{"X", "Y", "V"}, {"1", "abc", "3"}},
       1,
       1,
       "row 1, column Y: 'abc' is not a valid floating point value"},
      {{{"X", "Y", "V"}, {"1", "2", "3"}, {"", "", ""}, {"4", "5", "6"}},
       0,
       2,
       "row 2, column X: '' is not a valid floating point value"},
      {{{"X", "Y", "V"}, {"1", "2", ""}},
       2,
       1,
       "row 1, column Value: '' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    try {
      DataFileText(Grid(c.rows));
      ADD_FAILURE() << c.message;
    } catch (const EUnsavableCell& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_EQ(error.Col, c.col);
      EXPECT_EQ(error.Row, c.row);
    }
  }
}

// Any grid of number texts, blanks around them included, reads back the same,
// with either program separator and with the mark given or detected.
TEST(DataFileText, ReadsBackToTheSameCells) {
  std::mt19937 random(7);
  // All of these must pass as numbers, "7e" and the ones with blanks included, or DataFileText
  // would throw and fail the test.
  const std::vector<std::string> pieces = {"0",    "12", "-3", "+4",  "1e5",
                                           "2E-3", "7e", " 8", "9  ", "  10 "};
  for (char separator : {'.', ','}) {
    SeparatorScope program(separator);
    const std::string mark(1, separator);
    for (int trial = 0; trial < 50; ++trial) {
      const int32_t rows = 1 + static_cast<int32_t>(random() % 40);
      std::vector<std::vector<std::string>> texts = {{"X", "Y", "Value"}};
      for (int32_t row = 0; row < rows; ++row) {
        std::vector<std::string>& line = texts.emplace_back();
        for (int col = 0; col < 3; ++col) {
          std::string text = pieces[random() % pieces.size()];
          if (random() % 3 == 0)
            text = "-" + std::to_string(random() % 100) + mark + std::to_string(random() % 100);
          line.push_back(text);
        }
      }
      // The grid is larger than the at most 40 point rows and the titles, so there are empty rows
      // at its end to leave out.
      const TStringCells grid = Grid(texts, 100 + rows);
      const std::string text = DataFileText(grid);
      for (TDecimalMark readMark : {TDecimalMark::Locale, TDecimalMark::Detect}) {
        const TStringCells back = ReadDataText(text, "saved", readMark);
        // An ASSERT, since DataRows below reads up to this row; the extra one is the title row.
        ASSERT_EQ(back.RowCount(), rows + 1) << text;
        EXPECT_EQ(DataRows(back, rows), DataRows(grid, rows)) << text;
      }
    }
  }
}

}  // namespace
