#include "app/plot/parse_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/decimal_separator.h"

namespace {

// Sets the decimal separator for one test and puts "." back afterwards.
class SeparatorScope {
 public:
  explicit SeparatorScope(char separator) { platform::SetDecimalSeparator(separator); }
  ~SeparatorScope() { platform::SetDecimalSeparator('.'); }
};

struct Accepted {
  const char* text;
  long double value;
};

TEST(ParseNumber, AcceptsTheNumberForm) {
  const Accepted cases[] = {
      {"5", 5.0L},
      {" 5 ", 5.0L},
      {"   -12.5e-1   ", -1.25L},
      {"+1.5e3", 1500.0L},
      {"-.5", -0.5L},
      {".", 0.0L},
      {"-.", 0.0L},
      {"1.", 1.0L},
      {".e7", 0.0L},
      {"1e", 1.0L},
      {"1E+", 1.0L},
      {"2E-", 2.0L},
      {"1e-2", 1.0E-2L},
      {"0.1", 0.1L},
      {"007", 7.0L},
      {"1e0000000001", 10.0L},
      // The exponent is read until it reaches 500; leading zeros do not count.
      {"1e500", 1.0E500L},
      {"1e0500", 1.0E500L},
      {"1e499", 1.0E499L},
      // 4999 is read whole (499 is still below the stop); zero times it is 0.
      {"0e4999", 0.0L},
      {"1e-4999", 0.0L},
      {"1e4931", 1.0E4931L},
      {"1e-4950", 1.0E-4950L},
      {"-1.18973149535723176502e4932", -1.18973149535723176502E4932L},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber(c.text), c.value);
  }
  EXPECT_TRUE(std::signbit(ParseNumber("-0")));
}

TEST(ParseNumber, RefusesEverythingElseWithTheWholeText) {
  const std::string refused[] = {
      "",
      " ",
      "abc",
      "+",
      "-",
      "e5",
      "E",
      "+-1",
      "--1",
      "1,5",
      "1.2.3",
      "1 000",
      "1e5 0",
      "\t5",
      "5\t",
      "1e+-5",
      "1d5",
      "0x10",
      "inf",
      "nan",
      "1e5000",
      "1e49999",
      "5 .",
      // Valid in form, but beyond the 80-bit range.
      "1e4999",
      "-1.2e4932",
      "1" + std::string(4933, '0'),
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE("'" + text + "'");
    try {
      ParseNumber(text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
    }
  }
}

TEST(ParseNumber, RoundsLongDigitStringsToTheNearestValue) {
  // 1 + 2^-64 exactly: the midpoint between 1 and the next 80-bit value.
  const std::string midpoint = "1.0000000000000000000542101086242752217003726400434970855712890625";
  const long double next = std::nextafter(1.0L, 2.0L);
  EXPECT_EQ(ParseNumber(midpoint), 1.0L);  // a tie goes to the even neighbour
  EXPECT_EQ(ParseNumber(midpoint + "000000000000000000000000000001"), next);
  EXPECT_EQ(
      ParseNumber("1.00000000000000000005421010862427522170037264004349708557128906249999999"),
      1.0L);
  // The same digits spread over a long integer part and an exponent.
  EXPECT_EQ(ParseNumber("10000000000000000000542101086242752217003726400434970855712890625001e-67"),
            next);
  EXPECT_EQ(ParseNumber("0." + std::string(300, '3') + "e1"), 10.0L / 3);
}

TEST(ParseNumber, UsesTheLocaleDecimalSeparator) {
  SeparatorScope comma(',');
  EXPECT_EQ(ParseNumber(" 1,5 "), 1.5L);
  EXPECT_EQ(ParseNumber("-2,5e1"), -25.0L);
  EXPECT_EQ(ParseNumber(","), 0.0L);
  EXPECT_THROW(ParseNumber("1.5"), EConvertError);
  EXPECT_THROW(ParseNumber("1,5,0"), EConvertError);
}

}  // namespace
