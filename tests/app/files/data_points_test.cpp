// ReadDataPoints against ReadDataText: the points and values ParseNumber
// gives for the cells, bit for bit, or the same error.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "app/files/data_file.h"
#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"

namespace {

// Copies the 10 bytes that hold the value in the x87 extended format. The rest of a long double is
// padding with no defined content, which could make equal numbers look different. Comparing bits
// also tells 0 from -0.
std::string Bits(long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, 10);
  return std::string(reinterpret_cast<const char*>(bytes), 10);
}

// "points" and every number's bits, or the error message.
std::string FromCells(const std::string& text) {
  try {
    const TStringCells cells = ReadDataText(text, "d.csv");
    // Row 0 holds the titles, so it is left out of the count and of the loop.
    std::string out = std::to_string(cells.RowCount() - 1) + " points ";
    for (int32_t row = 1; row < cells.RowCount(); ++row)
      for (int32_t col = 0; col < 3; ++col) out += Bits(ParseNumber(cells.CellRef(col, row)));
    return out;
  } catch (const EDataFileError& error) {
    return error.what();
  }
}

// Must build its string in the same form as FromCells, the count first and then X, Y and value of
// one point after the other, because the test compares the two strings directly.
std::string FromPoints(const std::string& text) {
  try {
    const TDataPoints data = ReadDataPointsText(text, "d.csv");
    EXPECT_EQ(data.Points.size(), data.Values.size());
    std::string out = std::to_string(data.Points.size()) + " points ";
    for (size_t i = 0; i < data.Points.size(); ++i)
      out += Bits(data.Points[i].X) + Bits(data.Points[i].Y) + Bits(data.Values[i]);
    return out;
  } catch (const EDataFileError& error) {
    return error.what();
  }
}

std::string RandomField(std::mt19937_64& random) {
  switch (random() % 12) {
    case 0: return "abc";
    case 1: return "";
    case 2: return "1e999999";
    case 3: return std::to_string(random()) + std::to_string(random());  // beyond the fast path
    default: {
      // The remainder is unsigned, so it is cast before the subtraction; otherwise 5 - 1000000
      // would wrap to a huge number. The range is -1000000 to 999999.
      std::string field = std::to_string(static_cast<int64_t>(random() % 2000000) - 1000000);
      if (random() % 2) field += "." + std::to_string(random() % 1000);
      if (random() % 5 == 0) field += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
      return field;
    }
  }
}

std::string RandomText(std::mt19937_64& random) {
  // The last separator, ",,", puts an empty field between its neighbours, so some lines fail by
  // it.
  static const char* separators[] = {",", ";", "\t", " ", " , ", ",,"};
  std::string text = random() % 3 == 0 ? "X,Y,Value\n" : "";
  const int lines = static_cast<int>(random() % 8);
  for (int line = 0; line < lines; ++line) {
    if (random() % 6 == 0) {
      text += random() % 2 ? "\n" : "  \r\n";
      continue;
    }
    // About one line in ten gets 0 to 4 fields, so wrong field counts occur too. A text of zero
    // lines tests the case without points.
    const int fields = random() % 10 == 0 ? static_cast<int>(random() % 5) : 3;
    for (int f = 0; f < fields; ++f) {
      if (f > 0) text += separators[random() % 6];
      // Mostly good fields, so that many texts get through.
      text += random() % 8 == 0 ? RandomField(random) : std::to_string(random() % 1000) + ".25";
    }
    text += random() % 2 ? "\n" : "\r\n";
  }
  return text;
}

TEST(ReadDataPoints, ReadsWhatTheCellsHold) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 random(21);
  for (char separator : {'.', ','}) {
    platform::SetDecimalSeparator(separator);
    for (int i = 0; i < 3000; ++i) {
      const std::string text = RandomText(random);
      ASSERT_EQ(FromCells(text), FromPoints(text)) << text;
    }
  }
  platform::SetDecimalSeparator('.');
}

TEST(ReadDataPoints, ReadsAFileAndNamesAMissingOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("points.csv").toStdString();
  std::ofstream(path) << "X,Y,Value\n0,0,1\n1,0,2.5\n0,1,3\n";
  const TDataPoints data = ReadDataPoints(path);
  ASSERT_EQ(data.Points.size(), 3u);
  // Exact comparison works because 1 and 2.5 have exact binary forms.
  EXPECT_EQ(data.Points[1].X, 1.0L);
  EXPECT_EQ(data.Values[1], 2.5L);

  for (const std::string& bad :
       {dir.filePath("missing.csv").toStdString(), dir.path().toStdString()}) {
    // Both start empty, so a reader that does not throw is noticed: the first by the check for an
    // empty text, the second by the comparison.
    std::string expected, actual;
    try {
      ReadDataFile(bad);
    } catch (const EDataFileError& error) {
      expected = error.what();
    }
    try {
      ReadDataPoints(bad);
    } catch (const EDataFileError& error) {
      actual = error.what();
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, actual);
  }
}

}  // namespace
