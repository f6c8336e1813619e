// FastParseNumber: ParseNumber (parse_number.h) with a fast path for short
// numbers.
//
// A text of the accepted form whose digits, leading zeros aside, number at
// most 19 and whose decimal exponent e (the written one less the digits after
// the separator) lies within -27 .. 27 is converted in one step: the digits
// as a 64-bit integer, which an 80-bit float holds exactly, times or divided
// by 10^|e|, which it also holds exactly (5^27 < 2^64), so that the single
// correctly rounded operation gives the correctly rounded value (Clinger's
// fast path). Every other text, invalid ones included, goes to ParseNumber
// itself: the same value to the bit, the same errors.
#pragma once

#include <string_view>

// ParseNumber(text), faster.
long double FastParseNumber(std::string_view text);

// The same without an exception: false where ParseNumber would fail.
bool TryFastParseNumber(std::string_view text, long double& value);
