// FastParseNumber against ParseNumber: the same bits or the same error, over
// random texts and the cases where a fast path could go wrong.
#include "app/plot/fast_parse_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"

namespace {

// The 80 bits of the value, or the error message.
template <typename Parse>
std::string Outcome(Parse parse, const std::string& text) {
  try {
    const long double value = parse(text);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, 10);
    char hex[32];
    for (int i = 0; i < 10; ++i) std::snprintf(hex + 2 * i, 3, "%02x", bytes[9 - i]);
    return hex;
  } catch (const EConvertError& error) {
    return error.what();
  }
}

::testing::AssertionResult ParsesAlike(const std::string& text) {
  const std::string expected = Outcome([](const std::string& t) { return ParseNumber(t); }, text);
  const std::string actual = Outcome([](const std::string& t) { return FastParseNumber(t); }, text);
  long double tried = 0;
  const bool accepted = TryFastParseNumber(text, tried);
  const std::string viaTry = accepted ? Outcome([tried](const std::string&) { return tried; }, text)
                                      : InvalidNumberMessage(text);
  if (expected == actual && expected == viaTry) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "'" << text << "': " << expected << " vs " << actual << " / " << viaTry;
}

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// Random numbers: up to 22 digits with leading zeros now and then, the
// separator anywhere, exponents around the fast path's edges, blanks, signs.
std::string RandomNumber(std::mt19937_64& random, char separator) {
  std::string text(random() % 4 == 0 ? random() % 3 : 0, ' ');
  if (random() % 3 == 0) text += random() % 2 ? '-' : '+';
  const int count = static_cast<int>(random() % 23);
  std::string digits =
      (random() % 5 == 0 ? std::string(random() % 25, '0') : "") + Digits(random, count);
  const size_t point = random() % (digits.size() + 2);
  if (point <= digits.size() && random() % 4 != 0) digits.insert(point, 1, separator);
  text += digits;
  if (random() % 2 == 0) {
    text += random() % 2 ? 'e' : 'E';
    const int kind = static_cast<int>(random() % 4);
    if (kind == 1) text += '-';
    if (kind == 2) text += '+';
    text += std::to_string(random() % 60);
  }
  if (random() % 4 == 0) text += std::string(random() % 3, ' ');
  return text;
}

// Random bytes from the characters of the form, to find the invalid ones.
std::string RandomJunk(std::mt19937_64& random, char separator) {
  const std::string alphabet = std::string("0123456789 +-eE.,x") + separator;
  std::string text;
  const int length = static_cast<int>(random() % 9);
  for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

TEST(FastParseNumber, RandomTextsParseAsParseNumberDoes) {
  std::mt19937_64 random(11);
  for (char separator : {'.', ','}) {
    platform::SetDecimalSeparator(separator);
    for (int i = 0; i < 60000; ++i) {
      const std::string text =
          i % 4 == 0 ? RandomJunk(random, separator) : RandomNumber(random, separator);
      ASSERT_TRUE(ParsesAlike(text));
    }
  }
  platform::SetDecimalSeparator('.');
}

// Every m x 10^e with small odd m lands on many halfway cases between two
// 80-bit values (3 x 10^27 needs 65 bits, the last one set).
TEST(FastParseNumber, HalfwayCasesRoundAlike) {
  for (int m = 1; m < 2000; m += 2)
    for (int e = -30; e <= 30; ++e)
      ASSERT_TRUE(ParsesAlike(std::to_string(m) + "e" + std::to_string(e)));
}

TEST(FastParseNumber, EdgesOfTheFastPath) {
  const char* cases[] = {
      "9999999999999999999",   // 19 digits, the most the fast path takes
      "18446744073709551615",  // 2^64 - 1: 20 digits
      "18446744073709551617",  // 2^64 + 1, halfway between two 80-bit values
      "9223372036854775809",   // 2^63 + 1 in 19 digits
      "1844674407370955161.7e1",
      "0000000000000000000000000001",  // leading zeros are not digits
      "0.0000000000000000000000000001",
      "1234567890123456789e27",
      "1234567890123456789e-27",
      "1234567890123456789e28",
      "1e-28",
      "1.e27",
      ".1e28",
      "10e26",
      "-0",
      "+0",
      "-0.0e0",
      "0e499",
      "0e500",
      "0e5000",
      "1e499",
      "1e500",
      "1e5000",
      "1e-499",
      "1e-5000",
      "4932e4929",
      "1.18973149535723176502e4932",
      "1e",
      "1e+",
      "1e-",
      "e5",
      ".e7",
      ".",
      "-.",
      "",
      " ",
      "+",
      "-",
      "1 e5",
      "1e5 ",
      " 1",
      "1..2",
      "1.2.3",
      "1,5",
      "12345678901234567890123",
      "0.5",
      "0.25",
      "2.5e-1",
  };
  for (const char* text : cases) EXPECT_TRUE(ParsesAlike(text));
}

}  // namespace
