/*
 * Checks how text becomes a level rule and how a rule becomes a list of contour levels. Text goes
 * through ParseDecimal, ParseLevelStep, ParseLevelRange or ParseLevelList; a TLevelRule then goes
 * to RuleLevels with the data's minimum and maximum and a cap on the number of levels. Levels are
 * compared for equality as long double, so a result that is off in the last bit fails. Refusals
 * are expected as ELevelRuleError and compared by their full text, so a change of wording in the
 * parser or the rules has to be made here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contours/contours.h"
#include "contours/level_choice.h"

namespace {

// High enough for the levels of each accepted case; only the step of 1e-300 runs into it. Other
// tests of the cap pass a small one of their own.
constexpr int64_t kLimit = 1000000;

using Levels = std::vector<long double>;

// Step and base stay text up to the parsers, so the rule gets the decimal digits as written and
// not a rounded float. A step that is not above 0 throws here, before RuleLevels or the try block
// in ErrorOf is reached.
TLevelRule Interval(const char* step, const char* base = "0") {
  TLevelRule rule;
  rule.Kind = TLevelRuleKind::Interval;
  rule.Step = ParseLevelStep(step);
  rule.Base = ParseDecimal(base);
  return rule;
}

// The count is stored unchecked: Nice(0) can be built, and it is RuleLevels that refuses it.
TLevelRule Nice(int32_t count) {
  TLevelRule rule;
  rule.Kind = TLevelRuleKind::Nice;
  rule.Count = count;
  return rule;
}

// Gives the refusal's message, or an empty string when the rule was accepted, so a missing refusal
// shows up as a mismatch with the expected text. Exceptions of other types pass through and fail
// the test.
std::string ErrorOf(const TLevelRule& rule, long double min, long double max, int64_t limit) {
  try {
    RuleLevels(rule, min, max, limit);
  } catch (const ELevelRuleError& error) {
    return error.what();
  }
  return "";
}

// When exact is true, value is digits times 10 to the exponent, with the sign carried by digits:
// -12.5 is -125 and -1.
struct DecimalCase {
  const char* text;
  long double value;
  int64_t digits;
  int32_t exponent;
  bool exact;
};

TEST(ParseDecimal, ValueAndExactDigits) {
  // Trailing zeros move into the exponent, so 400 is 4 and 2, and 0.10 is 1 and -1. Decimals lower
  // a written exponent: 4.05e6 is 405 with 6 - 2 = 4. Eighteen digits are still held exactly; with
  // nineteen just the float value is left.
  const DecimalCase cases[] = {
      {"400", 400.0L, 4, 2, true},
      {" -12.5 ", -12.5L, -125, -1, true},
      {"+0.00033", 0.00033L, 33, -5, true},
      {"4.05e6", 4050000.0L, 405, 4, true},
      {"1E-6", 1.0E-6L, 1, -6, true},
      {"0.10", 0.1L, 1, -1, true},
      {"007", 7.0L, 7, 0, true},
      {"0", 0.0L, 0, 0, true},
      {".5", 0.5L, 5, -1, true},
      {"5.", 5.0L, 5, 0, true},
      {"123456789012345678", 123456789012345678.0L, 123456789012345678, 0, true},
      {"1234567890123456789", 1234567890123456789.0L, 0, 0, false},  // 19 digits
  };
  for (const DecimalCase& c : cases) {
    const TDecimal decimal = ParseDecimal(c.text);
    EXPECT_EQ(decimal.Value, c.value) << c.text;
    EXPECT_EQ(decimal.Exact, c.exact) << c.text;
    if (c.exact) {
      EXPECT_EQ(decimal.Digits, c.digits) << c.text;
      EXPECT_EQ(decimal.Exponent, c.exponent) << c.text;
    }
  }
}

TEST(ParseDecimal, RefusesWhatIsNotAFiniteNumber) {
  // C's strtold would take inf, nan and 0x10, so the syntax has to be checked apart from the
  // conversion. The messages quote the text with its blanks. 1e5000 is well formed but above the
  // largest 80-bit float, hence the different message.
  const std::pair<const char*, const char*> cases[] = {
      {"", "'' is not a number"},
      {"  ", "'  ' is not a number"},
      {"abc", "'abc' is not a number"},
      {"1,5", "'1,5' is not a number"},
      {"inf", "'inf' is not a number"},
      {"nan", "'nan' is not a number"},
      {"0x10", "'0x10' is not a number"},
      {"1e", "'1e' is not a number"},
      {".", "'.' is not a number"},
      {"--1", "'--1' is not a number"},
      {"1e5000", "'1e5000' is out of range"},
      {"1e9999999999", "'1e9999999999' is not a number"},  // exponent of ten digits
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseDecimal(text);
      // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
      ADD_FAILURE() << text;
    } catch (const ELevelRuleError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST(LevelRules, IntervalTakesEveryMultipleStrictlyInsideTheData) {
  struct Case {
    const char* step;
    const char* base;
    long double min, max;
    Levels levels;
  };
  // Levels are base + k * step with k of either sign: 325 is -100025 + 2007 * 50 and also 1000025
  // - 19994 * 50. The expected values are literals, so 0.3 must be the float nearest to 0.3;
  // adding up rounded steps could miss it in the last bit.
  const Case cases[] = {
      // land and sea: the coast (0) is a level
      {"400", "0", -344.4L, 1250.0L, {0.0L, 400.0L, 800.0L, 1200.0L}},
      // a level on the data's extremes encloses nothing
      {"50", "0", 300.0L, 450.0L, {350.0L, 400.0L}},
      // the base may lie far outside the data, on either side
      {"50", "25", 300.0L, 450.0L, {325.0L, 375.0L, 425.0L}},
      {"50", "-100025", 300.0L, 450.0L, {325.0L, 375.0L, 425.0L}},
      {"50", "1000025", 300.0L, 450.0L, {325.0L, 375.0L, 425.0L}},
      // decimal steps give the floats a file writing those numbers gives
      {"0.1", "0", 0.0L, 0.35L, {0.1L, 0.2L, 0.3L}},
      {"0.1", "0.05", -0.2L, 0.2L, {-0.15L, -0.05L, 0.05L, 0.15L}},
      {"2.5e-6", "0", 0.0L, 1.0E-5L, {2.5E-6L, 5.0E-6L, 7.5E-6L}},
      // offsets like a northing
      {"1000", "0", 4050200.0L, 4053100.0L, {4051000.0L, 4052000.0L, 4053000.0L}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RuleLevels(Interval(c.step, c.base), c.min, c.max, kLimit), c.levels)
        << c.step << " from " << c.base;
}

TEST(LevelRules, IntervalRefusesWithAClearMessage) {
  struct Case {
    const char* step;
    const char* base;
    long double min, max;
    int64_t limit;
    const char* message;
  };
  // About 1e+306 levels fit no integer type, so the cap has to be tested on a float before levels
  // are made. In the last case neighbouring 80-bit floats near 1e20 are 8 apart, so a step of 1
  // would vanish; its cap is raised to let that check be reached.
  const Case cases[] = {
      {"1000", "0", 300.0L, 400.0L, kLimit,
       "No multiple of 1000 from 0 lies within the data's range (300 to 400)"},
      {"50", "0", 300.0L, 300.0L, kLimit,
       "No multiple of 50 from 0 lies within the data's range (300 to 300)"},
      {"1e-300", "0", 0.0L, 1.0E6L, kLimit,
       "Too many contour levels: every 1e-300 from 0 over 0 to 1000000 gives about 1e+306 "
       "(at most 1000000)"},
      {"1", "0", 0.0L, 20.0L, 10,
       "Too many contour levels: every 1 from 0 over 0 to 20 gives 20 (at most 10)"},
      {"1", "-1e30", 0.0L, 5.0L, kLimit, "The base -1e30 is too far from 0 for a step of 1"},
      {"1", "1e20", 1.0E20L, 1.0E20L + 1.0E6L, 10000000,
       "The step 1 is too small to tell levels apart near 100000000000000000008"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(Interval(c.step, c.base), c.min, c.max, c.limit), c.message) << c.step;
}

TEST(LevelRules, NiceLevelsTakeARoundStep) {
  struct Case {
    int32_t count;
    long double min, max;
    Levels levels;
  };
  // The round step is the finest that keeps to the count. Over -344.4 to 1250, a step of 200 gives
  // 8 levels for a count of 9, where 100 would give 16; for a count of 4, 500 gives 3 where 250
  // would give 6.
  const Case cases[] = {
      {9, -344.4L, 1250.0L, {-200.0L, 0.0L, 200.0L, 400.0L, 600.0L, 800.0L, 1000.0L, 1200.0L}},
      {4, -344.4L, 1250.0L, {0.0L, 500.0L, 1000.0L}},
      {5, 0.0L, 1.0L, {0.2L, 0.4L, 0.6L, 0.8L}},
      {3, 0.0L, 1.0L, {0.25L, 0.5L, 0.75L}},
      {9, 0.00033L, 0.00096L, {0.0004L, 0.0005L, 0.0006L, 0.0007L, 0.0008L, 0.0009L}},
      {3, 4050200.0L, 4053100.0L, {4051000.0L, 4052000.0L, 4053000.0L}},
      {2, 4050200.0L, 4053100.0L, {4052000.0L}},  // 1000 gives 3, 2000 one
      {1, 0.0L, 10.0L, {5.0L}},
      {1, 0.5L, 0.9L, {0.75L}},
      {3, -1.0E4000L, 1.0E4000L, {-5.0E3999L, 0.0L, 5.0E3999L}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RuleLevels(Nice(c.count), c.min, c.max, kLimit), c.levels) << c.count;
}

TEST(LevelRules, NiceLevelsStayNearTheCountAsked) {
  for (int32_t count : {1, 2, 5, 9, 30, 200, 1000})
    for (long double span : {1.0E-6L, 0.37L, 1.0L, 7.5L, 123.0L, 3.0E7L}) {
      const Levels levels = RuleLevels(Nice(count), 10.0L, 10.0L + span, kLimit);
      EXPECT_GE(std::ssize(levels), 1);
      EXPECT_LE(std::ssize(levels), count == 1 ? 2 : count) << count << " over " << span;
      // At least a third of the count asked, multiplied out so that integer division does not
      // round the bound down: a count of 200 needs 67 levels, not 66.
      EXPECT_GE(std::ssize(levels) * 3, count) << count << " over " << span;
    }
}

TEST(LevelRules, EveryRuleRefusesARangeThatIsNotOne) {
  // The range is checked even for the rule 0:1, whose levels do not depend on the data. A plain
  // test for min > max would let the NaN through, since comparisons with NaN are false. The List
  // kind is not tried here.
  for (const TLevelRule& rule : {Nice(3), Interval("1"), ParseLevelRange("0:1")}) {
    EXPECT_EQ(ErrorOf(rule, 2.0L, 1.0L, kLimit), "The data's range 2 to 1 has no levels");
    EXPECT_EQ(ErrorOf(rule, std::nanl(""), 1.0L, kLimit),
              "The data's range nan to 1 has no levels");
    EXPECT_EQ(ErrorOf(rule, 0.0L, INFINITY, kLimit), "The data's range 0 to inf has no levels");
  }
}

TEST(LevelRules, NiceLevelsRefuse) {
  EXPECT_EQ(ErrorOf(Nice(5), 3.0L, 3.0L, kLimit),
            "No round step fits between the data's values: all are 3");
  EXPECT_EQ(ErrorOf(Nice(0), 0.0L, 1.0L, kLimit), "The number of levels must be at least 1, not 0");
  // The cap applies to the count asked for, not to the levels that would come out: a step of 0.1
  // gives just 9 levels here, yet 11 is refused.
  EXPECT_EQ(ErrorOf(Nice(11), 0.0L, 1.0L, 10),
            "Too many contour levels: about 11 gives 11 (at most 10)");
}

TEST(LevelRules, EvenAndRangeUseTheDefaultArithmetic) {
  const long double values[] = {-3.25L, 17.0L, 0.1L, 4.0L};
  TExtendedList data;
  for (long double v : values) data.Add(v);
  for (int32_t count : {1, 9, 30}) {
    // Kind is left at its default, which is the even spacing. RuleLevels sees just the two
    // extremes, while ComputeLevels finds them in the list; both must agree to the last bit.
    TLevelRule even;
    even.Count = count;
    const auto expected = ComputeLevels(data, count);
    const Levels levels = RuleLevels(even, -3.25L, 17.0L, kLimit);
    // Fatal on a mismatch, because the loop below indexes both lists up to count.
    ASSERT_EQ(std::ssize(levels), expected->Count());
    for (int32_t k = 0; k < count; ++k) EXPECT_EQ(levels[k], expected->Items(k));
  }
  // The range replaces the data's extremes: 1000 * k / 5 gives 200 to 800, although the data span
  // only -5 to 5.
  TLevelRule range = ParseLevelRange("0:1000");
  range.Count = 4;
  EXPECT_EQ(RuleLevels(range, -5.0L, 5.0L, kLimit), (Levels{200.0L, 400.0L, 600.0L, 800.0L}));
  range = ParseLevelRange(" -1 : 1 ");
  range.Count = 1;
  EXPECT_EQ(RuleLevels(range, 7.0L, 8.0L, kLimit), (Levels{0.0L}));
  range.Count = 11;
  EXPECT_EQ(ErrorOf(range, 7.0L, 8.0L, 10),
            "Too many contour levels: 11 between -1 to 1 gives 11 (at most 10)");
  // Each end fits an 80-bit float, whose largest value is about 1.19e4932, but their difference of
  // 2e4932 does not.
  range = ParseLevelRange("-1e4932:1e4932");
  range.Count = 2;
  EXPECT_EQ(ErrorOf(range, 0.0L, 1.0L, 10),
            "The range -1e+4932 to 1e+4932 is beyond the float range");
}

TEST(LevelRules, ListsAreFiniteStrictlyAscendingAndBounded) {
  EXPECT_EQ(ParseLevelList("-10, 0,0.5,1e3", kLimit), (Levels{-10.0L, 0.0L, 0.5L, 1000.0L}));
  EXPECT_EQ(ParseLevelList("42", kLimit), (Levels{42.0L}));
  // These run with a cap of 3, which the four-item list exceeds. An empty item between or after
  // commas is refused, not skipped, and an equal neighbour counts as not rising.
  const std::pair<const char*, const char*> bad[] = {
      {"", "'' is not a number"},
      {"1,,2", "'' is not a number"},
      {"1,2,", "'' is not a number"},
      {"1,x,3", "'x' is not a number"},
      {"1,2,2",
       "'2' does not rise above the level before it in '1,2,2': levels must be "
       "strictly ascending"},
      {"3, 1",
       "'1' does not rise above the level before it in '3, 1': levels must be "
       "strictly ascending"},
      {"1,2,3,4", "Too many contour levels in '1,2,3,4' (at most 3)"},
      {"1,1e99999", "'1e99999' is out of range"},
  };
  for (const auto& [text, message] : bad) {
    try {
      ParseLevelList(text, 3);
      ADD_FAILURE() << text;
    } catch (const ELevelRuleError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  TLevelRule list;
  list.Kind = TLevelRuleKind::List;
  list.List = {-5.0L, 100.0L};  // levels outside the data are kept as asked
  EXPECT_EQ(RuleLevels(list, 0.0L, 1.0L, kLimit), list.List);
}

TEST(LevelRules, StepsAndRangesRefuseBadText) {
  const std::pair<const char*, const char*> steps[] = {
      {"0", "the step '0' is not above 0"},
      {"-50", "the step '-50' is not above 0"},
      {"fifty", "'fifty' is not a number"},
  };
  for (const auto& [text, message] : steps) {
    try {
      ParseLevelStep(text);
      ADD_FAILURE() << text;
    } catch (const ELevelRuleError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  // The text is split at the first colon, so 1:2:3 leaves 2:3 as the upper end, which is then
  // refused as a number. Equal ends are refused as well.
  const std::pair<const char*, const char*> ranges[] = {
      {"100", "'100' is not a range MIN:MAX"},
      {"5:5", "the range '5:5' does not rise from MIN to MAX"},
      {"9:1", "the range '9:1' does not rise from MIN to MAX"},
      {"1:x", "'x' is not a number"},
      {":3", "'' is not a number"},
      {"1:2:3", "'2:3' is not a number"},
  };
  for (const auto& [text, message] : ranges) {
    try {
      ParseLevelRange(text);
      ADD_FAILURE() << text;
    } catch (const ELevelRuleError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

}  // namespace
