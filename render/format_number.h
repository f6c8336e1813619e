// FormatNumber: the text of a key label.
//
// Fixed-point notation: |Value| is taken to 18 significant decimal digits,
// rounded half up to min(Precision, integer digits + Digits) digits, and
// written with exactly Digits digits after the locale's decimal separator
// (platform::DecimalSeparator()); a value with more integer digits than
// Precision is written in scientific notation instead, as in 1.2346E5.
// With Precision 5 and Digits 3: 12.34567 -> 12.346, 0.0005 -> 0.001,
// 99999.9 -> 1E5, -2.5 -> -2.500.
//
// A value that rounds to zero is written without a minus sign (-0.0001 gives
// 0.000, not -0.000): a key label "-0.000" would only puzzle its reader.
#pragma once

#include <cstdint>
#include <string>

// Only fixed-point notation is ever asked for.
enum TFloatFormat { ffFixed };

// Precision is taken as 2 .. 18, Digits as 0 .. 18.
std::string FormatNumber(long double Value, TFloatFormat Format, int32_t Precision, int32_t Digits);
