// Reading points on several threads against reading them line by line: the
// same points bit for bit, the same lines skipped, or the same error (message,
// line, and what skipping or --columns would make of it), whatever the
// number of threads and wherever the pieces are cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/files/data_file.h"
#include "platform/message_pump.h"
#include "tests/support/point_layouts.h"
#include "tests/support/same_bits.h"

namespace {

constexpr int32_t kThreadCounts[] = {2, 3, 4, 7, 16, 64};

// Everything a reading gives, in one comparable text.
struct TReading {
  std::vector<TFloatPoint> Points;
  std::vector<long double> Values;
  std::string Skipped;
  std::string Error;
};

TReading Read(const std::string& text, TDataReadOptions options, int32_t threads) {
  options.Threads = threads;
  TReading reading;
  TSkippedLines skipped;
  try {
    TDataPoints data = ReadDataPointsText(text, "d.csv", options, &skipped);
    reading.Points = std::move(data.Points);
    reading.Values = std::move(data.Values);
  } catch (const EDataFileError& error) {
    reading.Error = std::string(error.what()) + " line " + std::to_string(error.Line) +
                    (error.Skippable ? " skippable" : "") + " fields " +
                    std::to_string(error.Fields);
  }
  reading.Skipped = std::to_string(skipped.Count) + ": " + SkippedLinesText(skipped);
  return reading;
}

// Same points and values bit for bit, same lines skipped, same error.
void ExpectSameReading(const TReading& one, const TReading& many, const std::string& what) {
  ASSERT_EQ(one.Error, many.Error) << what;
  EXPECT_EQ(one.Skipped, many.Skipped) << what;
  ASSERT_EQ(one.Points.size(), many.Points.size()) << what;
  ASSERT_EQ(one.Values.size(), many.Values.size()) << what;
  for (size_t i = 0; i < one.Points.size(); ++i) {
    ASSERT_TRUE(test_support::SameBits(one.Points[i].X, many.Points[i].X)) << what << " " << i;
    ASSERT_TRUE(test_support::SameBits(one.Points[i].Y, many.Points[i].Y)) << what << " " << i;
    ASSERT_TRUE(test_support::SameBits(one.Values[i], many.Values[i])) << what << " " << i;
  }
}

template <typename Counts = decltype(kThreadCounts)>
void ExpectSameOnEveryThreadCount(const std::string& text, const TDataReadOptions& options,
                                  const std::string& what, const Counts& counts = kThreadCounts) {
  const TReading one = Read(text, options, 1);
  for (const int32_t threads : counts)
    ExpectSameReading(one, Read(text, options, threads), what + ", " + std::to_string(threads));
}

std::string Number(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", value);
  return text;
}

// The points of a layout as a file: X, Y and a value drawn from random.
std::string LayoutText(const test_support::Points& points, test_support::Random& random) {
  std::uniform_real_distribution<long double> value(-1000.0L, 1000.0L);
  std::string text = "X,Y,Value\n";
  for (const TFloatPoint& p : points)
    text += Number(p.X) + "," + Number(p.Y) + "," + Number(value(random)) + "\n";
  return text;
}

TEST(ReadPointsOnThreads, GivesTheSameBitsForEveryLayout) {
  using namespace test_support;
  Random random(20);
  const std::vector<std::pair<std::string, Points>> layouts = {
      {"uniform", Uniform(random, 3000, 1000.0L)},
      {"near duplicates", NearDuplicates(random, 200, 8)},
      {"grid", Grid(random, 40, 2.5L, false)},
      {"shuffled decimal grid", Grid(random, 40, 0, true, 0.1L, 0.2L, 10.0L)},
      {"circle", Circle(random, 500, 50.0L, 3.0L, 4.0L)},
      {"small integers", SmallIntegers(random, 2000, 30)},
      {"sorted", SortedBy(Uniform(random, 1000, 1.0L), true)},
      {"scaled", Scaled(Uniform(random, 1000, 1.0L), 0x1p-60L)},
  };
  for (const auto& [name, points] : layouts) {
    const std::string text = LayoutText(points, random);
    ExpectSameOnEveryThreadCount(text, {TDecimalMark::Point, {}, false}, name);
    const TReading one = Read(text, {TDecimalMark::Point, {}, false}, 1);
    EXPECT_EQ(one.Points.size(), points.size()) << name;
  }
}

// A line of random fields: mostly points, some blank, short, wide, bad or
// too long, with any separator and line end.
std::string RandomLine(std::mt19937_64& random) {
  static const char* separators[] = {",", ";", "\t", " ", " , ", ",,"};
  switch (random() % 20) {
    case 0: return "";
    case 1: return "  \r";
    case 2: return "1,2,abc";
    case 3: return "1;2";
    case 4: return "1 2 3 4";
    case 5: return std::string(kMaxDataLineLength + 1, '7');
    case 6: return "\"1,5\";\"2,5\";3";
    default: break;
  }
  std::string line;
  for (int f = 0; f < 3; ++f) {
    if (f > 0) line += separators[random() % 6];
    line += std::to_string(static_cast<int>(random() % 2000) - 1000);
    if (random() % 2) line += (random() % 3 ? "." : ",") + std::to_string(random() % 100);
  }
  return line;
}

std::string RandomText(std::mt19937_64& random, int lines) {
  std::string text = random() % 3 == 0 ? "\xEF\xBB\xBF" : "";
  if (random() % 2) text += random() % 2 ? "X,Y,Value\n" : "\n\nEasting;Northing;Height\r\n";
  for (int line = 0; line < lines; ++line) {
    // Mostly points, so that many texts get far before their first bad line.
    text += random() % 4 == 0 ? RandomLine(random) : "1.5,2,3";
    text += random() % 2 ? "\n" : "\r\n";
  }
  if (!text.empty() && random() % 2) text.pop_back();  // no line end after the last line
  return text;
}

// Every way of reading: decimal mark given or detected, bad lines refused
// or skipped, columns by position or by name.
TEST(ReadPointsOnThreads, GivesTheSameErrorsAndSkippedLinesAsLineByLine) {
  std::mt19937_64 random(2020);
  const std::vector<TDataReadOptions> readings = {
      {TDecimalMark::Point, {}, false},
      {TDecimalMark::Detect, {}, false},
      {TDecimalMark::Detect, {}, true},
      {TDecimalMark::Comma, {}, true},
      {TDecimalMark::Point, {"1", "2", "3"}, true},
      {TDecimalMark::Detect, {"X", "Y", "value"}, false},
      {TDecimalMark::Point, {"Northing", "Easting", "3"}, true},
  };
  // Few threads and many, for pieces of many lines and of a few.
  constexpr int32_t kCounts[] = {2, 5, 16};
  for (int i = 0; i < 100; ++i) {
    const std::string text = RandomText(random, static_cast<int>(random() % 200));
    for (size_t r = 0; r < readings.size(); ++r)
      ExpectSameOnEveryThreadCount(text, readings[r],
                                   "text " + std::to_string(i) + ", reading " + std::to_string(r),
                                   kCounts);
  }
}

// The first bad line in the file is the one named, whichever piece holds it
// and however many later pieces have bad lines of their own.
TEST(ReadPointsOnThreads, NamesTheFirstBadLineInTheFile) {
  const std::string good = "1,2,3\n";
  auto repeat = [](const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
  };
  struct Case {
    std::string name;
    std::string text;
    std::string error;
  } cases[] = {
      {"bad near the end", repeat(good, 9999) + "1,2,x\n",
       "d.csv:10000: 'x' is not a valid floating point value"},
      {"bad in every piece", repeat(good, 500) + "1,2\n" + repeat(good, 4000) + "1,2,x\n",
       "d.csv:501: expected 3 fields (X, Y, value), found 2"},
      {"a missing column in the header", "\n\nA,B,C\n" + repeat(good, 100), "d.csv:3: no column"},
      {"a NUL byte", repeat(good, 3000) + std::string(1, '\0'),
       "d.csv:3001: holds a NUL byte: not a text file"},
      {"only blank lines and a header", "X,Y,Value\n" + repeat("\n", 5000),
       "d.csv: holds no points"},
  };
  for (const Case& c : cases) {
    const TDataReadOptions options{TDecimalMark::Point,
                                   c.name.find("column") != std::string::npos
                                       ? std::vector<std::string>{"X", "Y", "Q"}
                                       : std::vector<std::string>{},
                                   false};
    for (const int32_t threads : {1, 2, 4, 16}) {
      const TReading reading = Read(c.text, options, threads);
      EXPECT_EQ(reading.Error.substr(0, c.error.size()), c.error) << c.name << ", " << threads;
    }
    ExpectSameOnEveryThreadCount(c.text, options, c.name);
  }
}

// Skipped lines are counted in every piece and listed in file order.
TEST(ReadPointsOnThreads, ListsSkippedLinesInFileOrder) {
  std::string text;
  for (int line = 1; line <= 20000; ++line) text += line % 1500 == 0 ? "bad\n" : "1,2,3\n";
  const TReading reading = Read(text, {TDecimalMark::Point, {}, true}, 8);
  EXPECT_EQ(reading.Skipped,
            "13: 1500, 3000, 4500, 6000, 7500, 9000, 10500, 12000, 13500, 15000, \u2026");
  EXPECT_EQ(reading.Points.size(), 20000u - 13u);
}

// A pump that throws (the window's Cancel) ends the reading with its
// exception once the threads have stopped.
TEST(ReadPointsOnThreads, EndsWithTheExceptionOfAPumpThatThrows) {
  const platform::MessagePump previous =
      platform::SetMessagePump([] { throw std::runtime_error("cancelled"); });
  std::string text;
  for (int line = 0; line < 2000000; ++line) text += "1.25,2.5,3\n";
  TDataReadOptions options{TDecimalMark::Point, {}, false};
  options.Threads = 4;
  EXPECT_THROW(ReadDataPointsText(text, "d.csv", options), std::runtime_error);
  platform::SetMessagePump(previous);
}

}  // namespace
