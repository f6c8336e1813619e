/*
 * Checks that JsonNumber writes long doubles as text that strtold reads back exactly and that a
 * JSON parser accepts.
 */
#include "app/files/mesh_export.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// An 80-bit value has a 64-bit significand, which needs 21 decimal digits to survive the trip
// through text; that is why 0.1L shows a final 1. Trailing zeros are dropped, as in "100".
TEST(JsonNumber, Writes21SignificantDigitsLikePrintf) {
  struct Case {
    long double value;
    const char* text;
  } cases[] = {
      {100.0L, "100"},
      {-2.5L, "-2.5"},
      {0.1L, "0.100000000000000000001"},
      {1.0L / 3, "0.333333333333333333342"},
      {1.0E30L, "1.00000000000000000002e+30"},
      {1.0E-30L, "1.00000000000000000003e-30"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonNumber(c.value), c.text);
}

TEST(JsonNumber, RoundTripsEvery80BitValueItWrites) {
  const long double values[] = {
      1.0L / 3,
      -2.0L / 7,
      std::nextafter(1000.0L, 2000.0L),
      std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::min(),
      std::numeric_limits<long double>::denorm_min(),
      123456.789L,
  };
  for (long double value : values) {
    const std::string text = JsonNumber(value);
    EXPECT_EQ(std::strtold(text.c_str(), nullptr), value) << text;
    // Also valid JSON for a reader with only doubles, within their range.
    if (std::fabs(value) > 1.0E-300L && std::fabs(value) < 1.0E300L) {
      // Wrapped in an array because fromJson expects an array or object at the top.
      EXPECT_FALSE(QJsonDocument::fromJson(("[" + text + "]").c_str()).isNull()) << text;
    }
  }
}

}  // namespace
