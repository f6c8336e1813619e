// ParseNumber: the decimal text-to-float conversion of grid cells and of the
// contour count.
//
// Accepted form, left to right: spaces; an optional "+" or "-"; a mantissa of
// digits with an optional decimal separator (platform::DecimalSeparator())
// and more digits, at least one character long (the separator alone is 0);
// an optional exponent "E"/"e", optional sign, digits (none means 0), whose
// reading stops once its value has reached 500; spaces; the end. The value is
// the nearest 80-bit float to the decimal number written. Anything else, an
// overflowing value included, throws EConvertError with the whole text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "'<text>' is not a valid floating point value"
std::string InvalidNumberMessage(std::string_view text);

long double ParseNumber(std::string_view text);
// ParseNumber that answers false instead of throwing EConvertError.
bool TryParseNumber(std::string_view text, long double& value);
