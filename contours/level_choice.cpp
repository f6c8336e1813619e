/*
 * Turns number texts and level rules into lists of contour levels. Parsing keeps a number both as
 * a rounded float and, when it is short enough, as an integer times a power of ten, so that
 * MultipleOf can round a level once instead of at each operation. RuleLevels picks the method by
 * Kind: round steps and intervals both go through MultiplesWithin, which gets its first and end
 * index from FirstIndexAbove, while evenly spaced levels come from a formula. Failures travel as
 * ELevelRuleError; NiceLevels alone catches it, because a step that fails there only means trying
 * a larger one. Nothing is kept between calls.
 */
#include "contours/level_choice.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// 10^0 .. 10^27: each exact in 80 bits (5^27 < 2^64), so one multiplication
// or division by them rounds once.
constexpr int32_t kExactPowers = 27;
constexpr std::array<long double, kExactPowers + 1> kPowersOfTen = [] {
  std::array<long double, kExactPowers + 1> powers{};
  powers[0] = 1.0L;
  for (int32_t i = 1; i <= kExactPowers; ++i) powers[i] = powers[i - 1] * 10.0L;
  return powers;
}();

// Largest multiple index handled; keeps every sum of indices in range.
constexpr long double kMaxIndex = 0x1p61L;
// Steps taken from an estimated index to the exact one before giving up.
constexpr int32_t kMaxIndexAdjust = 64;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A whole number in full, any other value in the shortest text that reads
// back as it.
std::string NumberText(long double value) {
  char buffer[64];
  // Infinities and NaN fail the size test and go on to the %Lg loop, so a message can name them
  // too.
  if (value == std::trunc(value) && std::fabs(value) < 1.0E21L) {
    std::snprintf(buffer, sizeof buffer, "%.0Lf", value);
    return buffer;
  }
  // 21 significant digits bring back every 80-bit float, so the loop ends with a faithful text at
  // the latest there. For 0.1 the first try, "0.1", already reads back equal.
  for (int precision = 1; precision <= 21; ++precision) {
    const int length = std::snprintf(buffer, sizeof buffer, "%.*Lg", precision, value);
    long double back = 0.0L;
    const char* start = buffer + (buffer[0] == '+');
    std::from_chars(start, buffer + length, back);
    if (back == value) break;
  }
  return buffer;
}

// The result points into the caller's text and lives no longer than it. A blank text gives an
// empty view, which IsDecimalForm then refuses.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal's digits and exponent, trailing zeros moved into the exponent;
// false when more than 18 significant digits or a huge exponent.
bool ReadDigits(std::string_view text, TDecimal& decimal) {
  // Relies on IsDecimalForm having accepted the text, so there is a first character and at least
  // one digit. "-12.50" collects 1250 with exponent -2, and dropping the trailing zero leaves
  // Digits -125 and Exponent -1.
  size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int64_t digits = 0;
  int32_t significant = 0;
  int64_t exponent = 0;
  bool exact = true;
  bool fraction = false;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      fraction = true;
      continue;
    }
    // Leading zeros use up none of the 18 digits but still shift the point: "0.05" gives 5 with
    // exponent -2.
    if (digits == 0 && text[i] == '0') {
      if (fraction) --exponent;
      continue;
    }
    // 18 digits stay below 10^18 and so fit int64_t. A further digit, even a zero, makes the
    // number inexact; Digits and Exponent are then not its value, and MultipleOf reads them only
    // when Exact is set.
    if (significant == 18) {
      exact = false;
      continue;
    }
    digits = digits * 10 + (text[i] - '0');
    ++significant;
    if (fraction) --exponent;
  }
  if (i < text.size()) {  // the exponent, already checked to be digits
    int64_t written = 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over.
    std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(), written);
    exponent += written;  // a huge exponent fails from_chars and the value check first
  }
  while (digits != 0 && digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  // Zero has no digit to scale, so its exponent is dropped; otherwise "0e-50" would drag the
  // common exponent in MultipleOf down.
  if (digits == 0) exponent = 0;
  decimal.Digits = negative ? -digits : digits;
  decimal.Exponent = static_cast<int32_t>(exponent);
  return exact && exponent > -100000 && exponent < 100000;
}

// [+-] digits [. digits] [(e|E) [+-] digits], at least one mantissa digit.
bool IsDecimalForm(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissaDigits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++mantissaDigits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++mantissaDigits;
  // "5." and ".5" pass, while ".", "e5" and "inf" stop here.
  if (mantissaDigits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t exponentDigits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
  return exponentDigits > 0 && exponentDigits <= 9 && i == text.size();
}

// The smallest k whose multiple lies above value (at or above it unless
// strict), found from an estimate.
int64_t FirstIndexAbove(const TDecimal& step, const TDecimal& base, long double value,
                        bool strict) {
  // The division is rounded, so the estimate can miss by a little; the loop below settles it on
  // the levels MultipleOf really gives. Needs a step above 0, so that levels do not fall as the
  // index grows.
  const long double estimate = std::floor((value - base.Value) / step.Value);
  // Written as a negated comparison so that an infinite or NaN estimate is refused before the cast
  // to int64_t.
  if (!(std::fabs(estimate) < kMaxIndex))
    throw ELevelRuleError("The base " + base.Text + " is too far from " + NumberText(value) +
                          " for a step of " + step.Text);
  auto k = static_cast<int64_t>(estimate);
  auto above = [&](int64_t index) {
    const long double level = MultipleOf(step, base, index);
    return strict ? level > value : level >= value;
  };
  // Returns only when k is above and k - 1 is not. With step 0.1, base 0 and value 0.3, index 3
  // gives exactly the float 0.3, so strict returns 4 and non-strict 3.
  for (int32_t i = 0; i < kMaxIndexAdjust; ++i) {
    if (above(k - 1))
      --k;
    else if (!above(k))
      ++k;
    else
      return k;
  }
  throw ELevelRuleError("The step " + step.Text + " is too small to tell levels apart near " +
                        NumberText(value));
}

std::string RangeText(long double min, long double max) {
  return NumberText(min) + " to " + NumberText(max);
}

// The count is a float because it may be an estimate beyond int64_t, even infinite. From 1e18 on
// it is given to three digits, as "about 2.5e+20".
[[noreturn]] void ThrowTooMany(const std::string& what, long double count, int64_t maxCount) {
  char countText[64];
  if (count < 1.0E18L)
    std::snprintf(countText, sizeof countText, "%.0Lf", count);
  else
    std::snprintf(countText, sizeof countText, "about %.3Lg", count);
  throw ELevelRuleError("Too many contour levels: " + what + " gives " + countText + " (at most " +
                        std::to_string(maxCount) + ")");
}

void CheckCount(const std::string& what, int32_t count, int64_t maxCount) {
  if (count < 1)
    throw ELevelRuleError("The number of levels must be at least 1, not " + std::to_string(count));
  if (count > maxCount) ThrowTooMany(what, count, maxCount);
}

// Every multiple of step from base strictly inside (min, max); none when
// no multiple falls there.
std::vector<long double> MultiplesWithin(const TDecimal& step, const TDecimal& base,
                                         long double min, long double max, int64_t maxCount) {
  const std::string what =
      "every " + step.Text + " from " + base.Text + " over " + RangeText(min, max);
  // Halving first keeps max - min from overflowing. The multiples inside can be one fewer than
  // this quotient, and it is rounded, so the margin of 2 leaves close cases to the exact count
  // below.
  const long double approximate = (max / 2 - min / 2) / step.Value * 2;
  if (!(approximate <= static_cast<long double>(maxCount) + 2))
    ThrowTooMany(what, approximate, maxCount);
  // Strict at min and non-strict at max leaves out levels on either bound: step 2.5 over 0 to 10
  // gives first 1 and end 4, so 2.5, 5 and 7.5. When min equals max and is itself a multiple, end
  // falls below first and the loop makes nothing.
  const int64_t first = FirstIndexAbove(step, base, min, true);
  const int64_t end = FirstIndexAbove(step, base, max, false);
  if (end - first > maxCount) ThrowTooMany(what, static_cast<long double>(end - first), maxCount);
  std::vector<long double> levels;
  for (int64_t k = first; k < end; ++k) {
    const long double level = MultipleOf(step, base, k);
    // Neighbouring multiples can round to one float: near 1e20 the floats lie 8 apart, so a step
    // of 1 would repeat levels.
    if (!levels.empty() && !(level > levels.back()))
      throw ELevelRuleError("The step " + step.Text + " is too small to tell levels apart near " +
                            NumberText(level));
    levels.push_back(level);
  }
  return levels;
}

// An empty list is an error here, whereas NiceLevels takes it as a reason to go on to the next
// step.
std::vector<long double> IntervalLevels(const TDecimal& step, const TDecimal& base, long double min,
                                        long double max, int64_t maxCount) {
  std::vector<long double> levels = MultiplesWithin(step, base, min, max, maxCount);
  if (levels.empty())
    throw ELevelRuleError("No multiple of " + step.Text + " from " + base.Text +
                          " lies within the data's range (" + RangeText(min, max) + ")");
  return levels;
}

// About count levels: the smallest round step that puts at most count
// multiples inside the range. Two multiples of one step in 1, 2, 2.5, 5, 10
// always enclose a multiple of the next, so the step found puts at least one.
std::vector<long double> NiceLevels(long double min, long double max, int32_t count,
                                    int64_t maxCount) {
  // Both checks must come before the logarithms below, which need count + 1 and the span to be
  // above 0.
  CheckCount("about " + std::to_string(count), count, maxCount);
  if (!(min < max))
    throw ELevelRuleError("No round step fits between the data's values: all are " +
                          NumberText(min));
  // For 0 to 10 and count 9, halfSpan is 5 and start is floor(0.699 - 1) - 1 = -2, so the steps
  // tried begin at 0.01. 0.5 still gives 19 levels; 1 gives 9 and is returned.
  const long double halfSpan = max / 2 - min / 2;  // no overflow
  // A decade below the step wanted, so the first step gives too many levels.
  const auto start = static_cast<int32_t>(std::floor(
                         std::log10(halfSpan) - std::log10(static_cast<long double>(count) + 1))) -
                     1;
  const TDecimal zero;
  for (int32_t exponent = start; exponent < start + 4; ++exponent) {
    // Ten times the round mantissas, paired with exponent - 1, so that 2.5 needs no decimal point:
    // 25e-2 is 0.25.
    for (int32_t mantissa : {10, 20, 25, 50}) {
      std::vector<long double> levels;
      try {
        // Parsing a text rather than computing a power keeps the step Exact, so its multiples are
        // rounded once.
        const TDecimal step =
            ParseDecimal(std::to_string(mantissa) + "e" + std::to_string(exponent - 1));
        // Skips hopeless steps early; those with a smaller excess are refused by MultiplesWithin
        // and caught below.
        if (halfSpan / step.Value > static_cast<long double>(maxCount)) continue;
        levels = MultiplesWithin(step, zero, min, max, maxCount);
      } catch (const ELevelRuleError&) {
        continue;  // a step too fine for these values: a larger one may do
      }
      // The steps are tried in rising order, so the first that fits is the smallest.
      if (!levels.empty() && std::ssize(levels) <= count) return levels;
    }
  }
  throw ELevelRuleError("No round step gives about " + std::to_string(count) + " levels over " +
                        RangeText(min, max));
}

}  // namespace

long double MultipleOf(const TDecimal& step, const TDecimal& base, int64_t k) {
  if (step.Exact && base.Exact) {
    // Both numbers are brought to the smaller exponent and added as integers. Step 0.1, base 0.25
    // and k = 2 give exponent -2, stepDigits 10 and baseDigits 25, so sum is 45 and the level 45 /
    // 100.
    const int32_t exponent = std::min(step.Exponent, base.Exponent);
    const int32_t stepShift = step.Exponent - exponent;
    const int32_t baseShift = base.Exponent - exponent;
    int64_t stepDigits = 0;
    int64_t baseDigits = 0;
    int64_t sum = 0;
    // The order matters: the shifts are checked before they index the table, and 10^18 is the
    // largest power of ten that fits int64_t.
    if (std::abs(exponent) <= kExactPowers && stepShift <= 18 && baseShift <= 18 &&
        !__builtin_mul_overflow(step.Digits, static_cast<int64_t>(kPowersOfTen[stepShift]),
                                &stepDigits) &&
        !__builtin_mul_overflow(base.Digits, static_cast<int64_t>(kPowersOfTen[baseShift]),
                                &baseDigits) &&
        !__builtin_mul_overflow(k, stepDigits, &sum) &&
        !__builtin_add_overflow(sum, baseDigits, &sum)) {
      // An int64_t fits the 64-bit mantissa, so this conversion is exact and the one operation on
      // the next line is the only rounding.
      const auto exact = static_cast<long double>(sum);
      return exponent < 0 ? exact / kPowersOfTen[-exponent] : exact * kPowersOfTen[exponent];
    }
  }
  return base.Value + static_cast<long double>(k) * step.Value;
}

TDecimal ParseDecimal(std::string_view text) {
  const std::string_view number = Trimmed(text);
  if (!IsDecimalForm(number)) throw ELevelRuleError(Quoted(text) + " is not a number");
  TDecimal decimal;
  decimal.Text = std::string(number);
  // from_chars accepts no leading plus. The form check has made sure that number is not empty.
  const std::string_view unsigned_ = number[0] == '+' ? number.substr(1) : number;
  const auto [end, error] =
      std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), decimal.Value);
  if (error != std::errc() || end != unsigned_.data() + unsigned_.size() ||
      !std::isfinite(decimal.Value))
    throw ELevelRuleError(Quoted(text) + " is out of range");
  decimal.Exact = ReadDigits(number, decimal);
  return decimal;
}

TDecimal ParseLevelStep(std::string_view text) {
  TDecimal step = ParseDecimal(text);
  // FirstIndexAbove divides by the step and expects levels to rise with the index, so zero and
  // negative steps stop here.
  if (!(step.Value > 0)) throw ELevelRuleError("the step " + Quoted(text) + " is not above 0");
  return step;
}

std::vector<long double> ParseLevelList(std::string_view text, int64_t maxCount) {
  std::vector<long double> levels;
  std::string_view rest = text;
  for (;;) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    // Checked before the next item is read, so a long list stops at the first item over the limit.
    if (std::ssize(levels) == maxCount)
      throw ELevelRuleError("Too many contour levels in " + Quoted(text) + " (at most " +
                            std::to_string(maxCount) + ")");
    // An empty item, as in "1,,2" or after a trailing comma, is refused here as not a number.
    levels.push_back(ParseDecimal(item).Value);
    // Compares the rounded values, so two different texts that read as the same float are refused
    // as well.
    if (levels.size() > 1 && !(levels.back() > levels[levels.size() - 2]))
      throw ELevelRuleError(Quoted(Trimmed(item)) + " does not rise above the level before it in " +
                            Quoted(text) + ": levels must be strictly ascending");
    if (comma == std::string_view::npos) return levels;
    rest = rest.substr(comma + 1);
  }
}

TLevelRule ParseLevelRange(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos)
    throw ELevelRuleError(Quoted(text) + " is not a range MIN:MAX");
  TLevelRule rule;
  rule.Kind = TLevelRuleKind::Range;
  rule.Min = ParseDecimal(text.substr(0, colon)).Value;
  // A second colon stays in this part, so "0:1:2" fails as a number. Count keeps its default
  // unless the caller sets it.
  rule.Max = ParseDecimal(text.substr(colon + 1)).Value;
  if (!(rule.Min < rule.Max))
    throw ELevelRuleError("the range " + Quoted(text) + " does not rise from MIN to MAX");
  return rule;
}

std::vector<long double> EvenlySpacedLevels(long double min, long double max, int32_t count) {
  std::vector<long double> levels;
  // For 0 to 10 and count 4 this is 5, giving 2, 4, 6 and 8.
  const long double steps = static_cast<long double>(count) + 1.0L;
  for (int32_t k = 1; k <= count; ++k)
    levels.push_back((max - min) * static_cast<long double>(k) / steps + min);
  return levels;
}

std::vector<long double> RuleLevels(const TLevelRule& rule, long double dataMin,
                                    long double dataMax, int64_t maxCount) {
  // The negated form also refuses NaN. Equal bounds pass, and each kind deals with them itself.
  if (!(std::isfinite(dataMin) && std::isfinite(dataMax) && dataMin <= dataMax))
    throw ELevelRuleError("The data's range " + RangeText(dataMin, dataMax) + " has no levels");
  switch (rule.Kind) {
    case TLevelRuleKind::Nice: return NiceLevels(dataMin, dataMax, rule.Count, maxCount);
    case TLevelRuleKind::Interval:
      return IntervalLevels(rule.Step, rule.Base, dataMin, dataMax, maxCount);
    case TLevelRuleKind::List:
      if (rule.List.empty()) throw ELevelRuleError("The list of levels is empty");
      if (std::ssize(rule.List) > maxCount)
        ThrowTooMany("the list", static_cast<long double>(rule.List.size()), maxCount);
      // Returned as given; the rising order is checked in ParseLevelList and not again here.
      return rule.List;
    case TLevelRuleKind::Even:
    case TLevelRuleKind::Range: break;
  }
  const bool even = rule.Kind == TLevelRuleKind::Even;
  const long double min = even ? dataMin : rule.Min;
  const long double max = even ? dataMax : rule.Max;
  CheckCount(std::to_string(rule.Count) + " between " + RangeText(min, max), rule.Count, maxCount);
  std::vector<long double> levels = EvenlySpacedLevels(min, max, rule.Count);
  // max - min can overflow for bounds near the ends of the float range, and the infinity would
  // carry into the levels.
  for (long double level : levels)
    if (!std::isfinite(level))
      throw ELevelRuleError("The range " + RangeText(min, max) + " is beyond the float range");
  return levels;
}
