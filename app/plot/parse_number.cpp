#include "app/plot/parse_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/decimal_separator.h"

namespace {

// Reading stops once the exponent has reached this value; a further digit
// makes the text invalid.
constexpr int32_t kExponentStop = 500;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the text; every step either consumes what it expects or
// leaves the position where it was.
struct Scanner {
  std::string_view text;
  size_t at = 0;

  bool AtEnd() const { return at == text.size(); }
  bool Take(char c) {
    if (AtEnd() || text[at] != c) return false;
    ++at;
    return true;
  }
  void SkipSpaces() {
    while (Take(' ')) {
    }
  }
  // Appends the run of digits here to digits; returns how many there were.
  size_t TakeDigits(std::string& digits) {
    size_t start = at;
    while (!AtEnd() && IsDigit(text[at])) digits += text[at++];
    return at - start;
  }
};

}  // namespace

std::string InvalidNumberMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

long double ParseNumber(std::string_view text) {
  auto fail = [text]() -> long double { throw EConvertError(InvalidNumberMessage(text)); };

  Scanner s{text};
  s.SkipSpaces();
  bool negative = false;
  if (!s.Take('+')) negative = s.Take('-');

  // The mantissa is gathered as one digit string; its fraction digits lower
  // the decimal exponent instead, so no locale-dependent point reaches strtold.
  std::string digits;
  size_t intDigits = s.TakeDigits(digits);
  bool hasSeparator = s.Take(platform::DecimalSeparator());
  size_t fracDigits = hasSeparator ? s.TakeDigits(digits) : 0;
  if (intDigits == 0 && !hasSeparator) return fail();

  int64_t exponent = 0;
  if (s.Take('E') || s.Take('e')) {
    bool negativeExponent = false;
    if (!s.Take('+')) negativeExponent = s.Take('-');
    while (exponent < kExponentStop && !s.AtEnd() && IsDigit(s.text[s.at]))
      exponent = exponent * 10 + (s.text[s.at++] - '0');
    if (negativeExponent) exponent = -exponent;
  }

  s.SkipSpaces();
  if (!s.AtEnd()) return fail();

  if (digits.empty()) digits = "0";
  exponent -= static_cast<int64_t>(fracDigits);
  std::string clean = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
  // glibc's strtold rounds correctly to the nearest 80-bit value, however
  // many digits there are; underflow to a denormal or zero is quiet.
  long double value = std::strtold(clean.c_str(), nullptr);
  if (std::isinf(value)) return fail();
  return value;
}

bool TryParseNumber(std::string_view text, long double& value) {
  try {
    value = ParseNumber(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}
