// Level rules: where the contour levels fall.
//
// Besides N evenly spaced levels strictly inside the data's range (the
// default, ComputeLevels' rule), a map can ask for
//  - Nice:     about N levels on a round step (1, 2, 2.5 or 5 x 10^n): the
//              smallest such step that puts at most N multiples strictly
//              inside the data's range;
//  - Interval: every multiple of Step counted from Base (default 0) strictly
//              inside the data's range; Base may lie outside the data;
//  - List:     exactly the given levels (finite, strictly ascending);
//  - Range:    N evenly spaced levels strictly between Min and Max, the
//              default's rule with those bounds instead of the data's.
// A level on a round step is the 80-bit float nearest the decimal number
// Base + k x Step, the value a data file writing that number would give, so
// "every 0.1" puts a level exactly on a value 0.3 read from a file.
// A level at the data's lowest or highest value encloses nothing, hence
// "strictly inside".
//
// Texts are read with a decimal point; errors are ELevelRuleError with a
// message naming the text or the numbers involved. A rule that would make
// more than maxCount levels is refused before any level is made.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ELevelRuleError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A number as written: Value is the nearest 80-bit float to the text; when
// Exact, the text is also Digits x 10^Exponent (at most 18 significant
// digits), which lets multiples of it be rounded once from the exact decimal.
struct TDecimal {
  long double Value = 0.0L;
  int64_t Digits = 0;
  int32_t Exponent = 0;
  bool Exact = true;
  std::string Text = "0";
};

// A finite decimal number, spaces around allowed: "-12.5", "4.05e6".
// Throws ELevelRuleError "'<text>' is not a number".
TDecimal ParseDecimal(std::string_view text);

enum class TLevelRuleKind { Even, Nice, Interval, List, Range };

struct TLevelRule {
  TLevelRuleKind Kind = TLevelRuleKind::Even;
  int32_t Count = 9;              // Even, Nice (at most), Range
  TDecimal Step;                  // Interval: above 0
  TDecimal Base;                  // Interval
  std::vector<long double> List;  // List
  long double Min = 0.0L;         // Range: Min < Max
  long double Max = 0.0L;
};

// base + k x step, rounded once from the exact decimal where both are exact
// and the scaled integers fit, otherwise in 80-bit arithmetic.
long double MultipleOf(const TDecimal& step, const TDecimal& base, int64_t k);

// "STEP": a number above 0.
TDecimal ParseLevelStep(std::string_view text);
// "v1,v2,...": finite numbers, strictly ascending, at least one, at most
// maxCount. The error names the whole list and the offending item.
std::vector<long double> ParseLevelList(std::string_view text, int64_t maxCount);
// "MIN:MAX" with MIN < MAX, both finite.
TLevelRule ParseLevelRange(std::string_view text);

// The levels the rule gives for data values from dataMin to dataMax
// (dataMin <= dataMax, both finite). Throws ELevelRuleError when the rule
// gives no level, more than maxCount levels, or levels the 80-bit floats
// cannot tell apart.
std::vector<long double> RuleLevels(const TLevelRule& rule, long double dataMin,
                                    long double dataMax, int64_t maxCount);

// count levels evenly spaced strictly between min and max:
// (max - min) * k / (count + 1) + min for k = 1 .. count, in 80-bit
// arithmetic in that order (ComputeLevels' arithmetic).
std::vector<long double> EvenlySpacedLevels(long double min, long double max, int32_t count);
