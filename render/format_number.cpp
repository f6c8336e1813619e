#include "render/format_number.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/decimal_separator.h"

namespace {

constexpr int32_t kSignificantDigits = 18;

// A decimal value 0.d1d2d3... x 10^Exponent: Exponent is the number of
// digits before the decimal point. No digits means zero.
struct DecimalDigits {
  std::string Digits;
  int32_t Exponent = 0;
};

// |value| to 18 significant digits, correctly rounded. to_chars writes
// "d.ddddddddddddddddde+XX" whatever the C library's locale (which the GUI
// toolkit sets from the user's settings, and whose decimal point may even
// be several bytes long), so the digits are always where they are read.
DecimalDigits ToDecimal(long double value) {
  DecimalDigits decimal;
  if (value == 0.0L) return decimal;
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                    kSignificantDigits - 1);
  assert(written.ec == std::errc());
  decimal.Digits.push_back(text[0]);
  decimal.Digits.append(text + 2, kSignificantDigits - 1);
  const char* exponent = text + kSignificantDigits + 2;  // just after the 'e'
  if (*exponent == '+') ++exponent;                      // from_chars takes only '-'
  std::from_chars(exponent, written.ptr, decimal.Exponent);
  ++decimal.Exponent;
  return decimal;
}

// Keeps count digits, rounding half up on the first dropped digit; a carry
// out of the first digit leaves "1" one decade higher. Trailing zeros go.
void RoundToDigits(DecimalDigits& decimal, int32_t count) {
  if (count < 0 || decimal.Digits.empty()) {
    decimal = DecimalDigits{};
    return;
  }
  std::string& digits = decimal.Digits;
  if (count < static_cast<int32_t>(digits.size())) {
    bool roundUp = digits[count] >= '5';
    digits.resize(count);
    int32_t position = count - 1;
    while (roundUp && position >= 0) {
      roundUp = digits[position] == '9';
      digits[position] = roundUp ? '0' : static_cast<char>(digits[position] + 1);
      --position;
    }
    if (roundUp) {  // carried out of the first digit (or 0 digits kept, 5 or more dropped)
      digits = "1";
      ++decimal.Exponent;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) decimal = DecimalDigits{};
}

// Digit index of the decimal (0 = first significant digit), or '0' outside.
char DigitAt(const DecimalDigits& decimal, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(decimal.Digits.size()) ? decimal.Digits[index]
                                                                           : '0';
}

std::string Scientific(const DecimalDigits& decimal, char separator) {
  std::string text(1, decimal.Digits[0]);
  if (decimal.Digits.size() > 1) {
    text += separator;
    text.append(decimal.Digits, 1);
  }
  return text + 'E' + std::to_string(decimal.Exponent - 1);
}

std::string Fixed(const DecimalDigits& decimal, int32_t digitsAfterPoint, char separator) {
  std::string text;
  if (decimal.Exponent <= 0) text = "0";
  for (int32_t i = 0; i < decimal.Exponent; ++i) text += DigitAt(decimal, i);
  text += separator;
  for (int32_t i = 0; i < digitsAfterPoint; ++i) text += DigitAt(decimal, decimal.Exponent + i);
  return text;
}

}  // namespace

std::string FormatNumber(long double Value, TFloatFormat Format, int32_t Precision,
                         int32_t Digits) {
  assert(Format == ffFixed && std::isfinite(Value));
  (void)Format;
  Precision = std::clamp(Precision, 2, kSignificantDigits);
  Digits = std::clamp(Digits, 0, kSignificantDigits);
  char separator = platform::DecimalSeparator();

  DecimalDigits decimal = ToDecimal(Value);
  int32_t kept = std::min({Precision, decimal.Exponent + Digits, kSignificantDigits});
  RoundToDigits(decimal, kept);

  bool zero = decimal.Digits.empty();
  std::string sign = Value < 0 && !zero ? "-" : "";
  if (!zero && decimal.Exponent > Precision) return sign + Scientific(decimal, separator);
  return sign + Fixed(decimal, Digits, separator);
}
