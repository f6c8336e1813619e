/*
 * Checks the ticks ChooseAxisTicks places on an axis: a table of exact labels, a sweep over many
 * ranges and lengths, and ranges that cannot be drawn. The function is given the two ends, the
 * axis length in pixels, the gap to keep between labels and a callback that measures a label.
 * Width and Height stand in for font metrics, so the results depend on no installed font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/decimal_separator.h"
#include "render/axis_ticks.h"

namespace {

// Labels 7 pixels a character across, 12 pixels high.
long double Width(const std::string& text) { return 7.0L * static_cast<long double>(text.size()); }
long double Height(const std::string&) { return 12.0L; }

std::vector<std::string> Labels(const std::vector<TAxisTick>& ticks) {
  std::vector<std::string> labels;
  for (const TAxisTick& tick : ticks) labels.push_back(tick.Label);
  return labels;
}

struct Case {
  long double low, high, length;
  bool vertical;
  std::vector<std::string> labels;
};

TEST(AxisTicks, RoundValuesWrittenInFull) {
  // The expected labels are written with a point, so the separator is set before any label is
  // made.
  platform::SetDecimalSeparator('.');
  // The step is the finest round one whose labels fit. From -0.5 to 0.5 over 300 pixels, steps of
  // 0.2 lie 60 apart and "-0.4" needs 28 + 10 = 38. Over 180 pixels they lie only 36 apart, so the
  // step becomes 0.25: 45 apart, just what "-0.50" needs with 35 + 10.
  const Case cases[] = {
      {734000,
       765000,
       600,
       false,
       {"735000", "740000", "745000", "750000", "755000", "760000", "765000"}},
      {4050200,
       4053100,
       400,
       false,
       {"4050500", "4051000", "4051500", "4052000", "4052500", "4053000"}},
      {4050200,
       4053100,
       300,
       true,
       {"4050250", "4050500", "4050750", "4051000", "4051250", "4051500", "4051750", "4052000",
        "4052250", "4052500", "4052750", "4053000"}},
      {0, 1.0E7L, 500, false, {"0", "2000000", "4000000", "6000000", "8000000", "10000000"}},
      {0,
       1.0E-6L,
       400,
       false,
       {"0.0000000", "0.0000002", "0.0000004", "0.0000006", "0.0000008", "0.0000010"}},
      {-0.5L, 0.5L, 300, false, {"-0.4", "-0.2", "0.0", "0.2", "0.4"}},
      {-0.5L, 0.5L, 180, false, {"-0.50", "-0.25", "0.00", "0.25", "0.50"}},
      {-344.4L, 1250, 300, true, {"-200", "0", "200", "400", "600", "800", "1000", "1200"}},
      {0.1L, 0.35L, 200, false, {"0.10", "0.15", "0.20", "0.25", "0.30", "0.35"}},
      {0.1L, 0.35L, 100, false, {"0.1", "0.2", "0.3"}},
      {4050000.0001L,
       4050000.0009L,
       600,
       false,
       {"4050000.0002", "4050000.0004", "4050000.0006", "4050000.0008"}},
      {12.5L, 12.5L, 300, false, {"12.5"}},  // a zero range: one tick in the middle
      {4050000, 4050000, 300, true, {"4050000"}},
      {1, 2, 5, false, {"2"}},  // no room for two labels: one
  };
  for (const Case& c : cases) {
    const std::vector<TAxisTick> ticks =
        ChooseAxisTicks(c.low, c.high, c.length, 10, c.vertical ? TLabelExtent(Height) : Width);
    EXPECT_EQ(Labels(ticks), c.labels)
        << static_cast<double>(c.low) << " to " << static_cast<double>(c.high);
  }
}

TEST(AxisTicks, TicksStayOnTheAxisAndLabelsNeverOverlap) {
  const long double offsets[] = {0.0L, -3.7L, 734000.0L, 4050000.0L, -1.0E6L};
  const long double spans[] = {1.0E-6L, 3.3E-5L, 0.07L, 1.0L, 17.0L, 950.0L, 31000.0L, 1.0E7L};
  const long double lengths[] = {40, 137, 300, 1077};
  for (long double offset : offsets)
    for (long double span : spans)
      for (long double length : lengths)
        for (bool vertical : {false, true}) {
          const long double low = offset;
          const long double high = offset + span;
          const TLabelExtent extent = vertical ? TLabelExtent(Height) : Width;
          const std::vector<TAxisTick> ticks = ChooseAxisTicks(low, high, length, 8, extent);
          ASSERT_FALSE(ticks.empty()) << offset << " + " << span << " over " << length;
          for (size_t i = 0; i < ticks.size(); ++i) {
            // The slack is a billionth of the span, so the check scales with it from 1.0E-6 up to
            // 1.0E7.
            EXPECT_GE(ticks[i].Value, low - span * 1.0E-9L);
            EXPECT_LE(ticks[i].Value, high + span * 1.0E-9L);
            EXPECT_GE(ticks[i].Position, 0.0L);
            EXPECT_LE(ticks[i].Position, length);
            EXPECT_EQ(ticks[i].Label.find_first_of("eE"), std::string::npos) << ticks[i].Label;
            if (i == 0) continue;
            // Labels are centred on their ticks, so half of each lies between the two positions,
            // plus the gap of 8. Two labels of four characters across need 28 + 8 = 36 pixels.
            // This also makes positions rise with the index.
            EXPECT_GE(ticks[i].Position - ticks[i - 1].Position,
                      (extent(ticks[i].Label) + extent(ticks[i - 1].Label)) / 2 + 8)
                << offset << " + " << span << " over " << length;
            // Equal neighbours would mean too few decimals for the step.
            EXPECT_NE(ticks[i].Label, ticks[i - 1].Label);
          }
        }
}

TEST(AxisTicks, NoTicksForWhatCannotBeDrawn) {
  EXPECT_TRUE(ChooseAxisTicks(0, std::nanl(""), 300, 10, Width).empty());
  EXPECT_TRUE(ChooseAxisTicks(0, INFINITY, 300, 10, Width).empty());
  EXPECT_TRUE(ChooseAxisTicks(5, 1, 300, 10, Width).empty());
  EXPECT_TRUE(ChooseAxisTicks(0, 1, 0, 10, Width).empty());
  // Both ends are finite, but their difference of 2.0E4932 overflows an 80-bit long double, whose
  // largest value is about 1.19E4932. Such a range must still get a tick.
  EXPECT_FALSE(ChooseAxisTicks(-1.0E4932L, 1.0E4932L, 300, 10, Width).empty());
}

}  // namespace
