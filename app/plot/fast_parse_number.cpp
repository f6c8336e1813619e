/*
 * Reads a number in one pass over its text, gathering the digits into an integer and the position
 * of the separator into a decimal exponent, then scales once by a power of ten from a table.
 * TryFastPath gives up with false whenever the text is malformed or exceeds its limits, and both
 * public functions then hand the untouched text to the full parser, which alone decides what is an
 * error.
 */
#include "app/plot/fast_parse_number.h"

#include <cstdint>

#include "app/plot/parse_number.h"
#include "platform/decimal_separator.h"

namespace {

constexpr int kMaxFastDigits = 19;
constexpr int kMaxFastExponent = 27;
// ParseNumber stops reading the exponent once it has reached this.
constexpr int64_t kExponentStop = 500;

// 10^0 .. 10^27, each exact in 80 bits.
constexpr long double kPowersOfTen[kMaxFastExponent + 1] = {
    1.0E0L,  1.0E1L,  1.0E2L,  1.0E3L,  1.0E4L,  1.0E5L,  1.0E6L,  1.0E7L,  1.0E8L,  1.0E9L,
    1.0E10L, 1.0E11L, 1.0E12L, 1.0E13L, 1.0E14L, 1.0E15L, 1.0E16L, 1.0E17L, 1.0E18L, 1.0E19L,
    1.0E20L, 1.0E21L, 1.0E22L, 1.0E23L, 1.0E24L, 1.0E25L, 1.0E26L, 1.0E27L};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of text when it is of the accepted form and within the fast
// path; false for everything else, valid or not.
bool TryFastPath(std::string_view text, long double& value) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end && *at == ' ') ++at;
  bool negative = false;
  if (at < end && *at == '+') {
    ++at;
  } else if (at < end && *at == '-') {
    negative = true;
    ++at;
  }

  // The mantissa's digits as one integer; leading zeros add nothing.
  uint64_t digits = 0;
  int digitCount = 0;
  auto takeDigit = [&](char c) {
    // Leading zeros are not counted but still move the exponent: "0.0025" gives digits 25,
    // digitCount 2 and exponent -4.
    if (digits == 0 && c == '0') return;
    // Nineteen nines still fit in 64 bits, so this cannot overflow. Further digits are only
    // counted, which makes the check after the exponent refuse the text.
    if (digitCount < kMaxFastDigits) digits = digits * 10 + static_cast<uint64_t>(c - '0');
    ++digitCount;
  };
  const char* const intStart = at;
  while (at < end && IsDigit(*at)) takeDigit(*at++);
  const bool hasIntDigits = at != intStart;
  bool hasSeparator = false;
  int64_t exponent = 0;
  if (at < end && *at == platform::DecimalSeparator()) {
    hasSeparator = true;
    ++at;
    for (; at < end && IsDigit(*at); ++at, --exponent) takeDigit(*at);
  }
  // A separator without digits passes, so "." reads as zero.
  if (!hasIntDigits && !hasSeparator) return false;

  if (at < end && (*at == 'E' || *at == 'e')) {
    ++at;
    bool negativeExponent = false;
    if (at < end && *at == '+') {
      ++at;
    } else if (at < end && *at == '-') {
      negativeExponent = true;
      ++at;
    }
    int64_t written = 0;
    // Stopping at 500 keeps written at 4999 or less, however long the exponent is. Digits left
    // unread make the end check below fail.
    while (written < kExponentStop && at < end && IsDigit(*at))
      written = written * 10 + (*at++ - '0');
    exponent += negativeExponent ? -written : written;
  }
  while (at < end && *at == ' ') ++at;
  if (at != end || digitCount > kMaxFastDigits) return false;

  // Tested before the exponent's range, since zero stays zero under any exponent: "0E400" is
  // settled here, and "-0" keeps its sign.
  if (digits == 0) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  // This also keeps the table index within bounds.
  if (exponent < -kMaxFastExponent || exponent > kMaxFastExponent) return false;
  const long double mantissa = static_cast<long double>(digits);
  // "2.5e3" has digits 25 and exponent -1 + 3 = 2, giving 25 * 100 = 2500; "0.25" has exponent -2
  // and is divided by 100, because 0.01 has no exact binary form.
  value = exponent >= 0 ? mantissa * kPowersOfTen[exponent] : mantissa / kPowersOfTen[-exponent];
  if (negative) value = -value;
  return true;
}

}  // namespace

long double FastParseNumber(std::string_view text) {
  long double value;
  if (TryFastPath(text, value)) return value;
  return ParseNumber(text);
}

bool TryFastParseNumber(std::string_view text, long double& value) {
  return TryFastPath(text, value) || TryParseNumber(text, value);
}
