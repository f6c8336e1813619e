#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/decimal_separator.h"
#include "render/format_number.h"

namespace {

struct Case {
  long double value;
  int precision;
  int digits;
  char separator;
  const char* text;
};

const Case kCases[] = {
    // the key's own notation: precision 5, 3 digits
    {100.0L, 5, 3, '.', "100.000"},
    {12.34567L, 5, 3, '.', "12.346"},
    {1234.5678L, 5, 3, '.', "1234.600"},  // five significant digits at most
    {12345.678L, 5, 3, '.', "12346.000"},
    {0.0005L, 5, 3, '.', "0.001"},  // no digit kept, the dropped 5 carries in
    {0.0004L, 5, 3, '.', "0.000"},
    {0.12345L, 5, 3, '.', "0.123"},
    {0.0L, 5, 3, '.', "0.000"},
    {-2.5L, 5, 3, '.', "-2.500"},
    {-0.0001L, 5, 3, '.', "0.000"},      // zero carries no sign
    {123456.0L, 5, 3, '.', "1.2346E5"},  // more integer digits than precision
    {-123456.0L, 5, 3, '.', "-1.2346E5"},
    {99999.9L, 5, 3, '.', "1E5"},  // the carry adds a sixth integer digit
    {99999.4L, 5, 3, '.', "99999.000"},
    {99999.5L, 5, 3, '.', "1E5"},    // half up
    {9.9995L, 5, 3, '.', "10.000"},  // carry out of the first digit in fixed notation
    {1.0E-4000L, 5, 3, '.', "0.000"},
    {1.0E30L, 5, 3, '.', "1E30"},
    {0.05L, 5, 3, '.', "0.050"},
    // the locale's separator, in both notations
    {12.34567L, 5, 3, ',', "12,346"},
    {-2.5L, 5, 3, ',', "-2,500"},
    {123456.0L, 5, 3, ',', "1,2346E5"},
    // other precisions and digit counts, clamped to 2 .. 18 and 0 .. 18
    {1.0L / 3, 18, 18, '.', "0.333333333333333333"},
    {123.456L, 1, 3, '.', "1.2E2"},  // precision taken as 2
    {123.456L, 5, 0, '.', "123."},
    {123.456L, 5, 25, '.', "123.460000000000000000"},
};

TEST(FormatNumber, FixedPointNotation) {
  for (const Case& c : kCases) {
    platform::SetDecimalSeparator(c.separator);
    EXPECT_EQ(FormatNumber(c.value, ffFixed, c.precision, c.digits), c.text)
        << static_cast<double>(c.value) << " precision " << c.precision << " digits " << c.digits;
  }
  platform::SetDecimalSeparator('.');
}

// The GUI toolkit sets the C library's locale from the user's settings; its
// decimal point (a comma, or two bytes in Pashto) must not reach the digits.
TEST(FormatNumber, IgnoresTheCLibraryLocale) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* chosen = nullptr;
  for (const char* name : {"ps_AF.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
    if (!chosen && std::setlocale(LC_NUMERIC, name)) chosen = name;
  if (!chosen) GTEST_SKIP() << "no locale with another decimal point is installed";
  for (const Case& c : kCases) {
    platform::SetDecimalSeparator(c.separator);
    EXPECT_EQ(FormatNumber(c.value, ffFixed, c.precision, c.digits), c.text) << chosen;
  }
  platform::SetDecimalSeparator('.');
  std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
