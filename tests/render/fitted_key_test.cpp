// The key as the program draws it: labels that would run past the right
// edge are drawn at the largest font size at which all fit; keys whose
// labels fit are the same, pixel for pixel, as the key drawn as specified.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contours/contour_map.h"
#include "platform/bitmap.h"
#include "platform/decimal_separator.h"
#include "render/draw_key.h"
#include "render/key_label_fit.h"
#include "tests/render/contour_sets.h"

using platform::TBitmap;

namespace {

constexpr TColor kBlack = RGB(0, 0, 0);

// Levels and colours only: that is all a key reads.
TContourMap KeyMap(std::vector<long double> levels) {
  TContourMap map;
  map.Levels = std::move(levels);
  for (size_t band = 0; band <= map.Levels.size(); ++band)
    map.Colors.push_back(RGB(static_cast<int>(band * 10 % 256), 0, 200));
  return map;
}

bool SamePixels(TBitmap& a, TBitmap& b) { return a.Image() == b.Image(); }

// The rightmost column with a label's ink, or -1.
int32_t RightmostInk(TBitmap& bitmap) {
  for (int32_t x = bitmap.Width() - 1; x >= kKeyLabelX; --x)
    for (int32_t y = 0; y < bitmap.Height(); ++y)
      if (bitmap.Pixel(x, y) == kBlack) return x;
  return -1;
}

TEST(FittedKey, LabelsThatFitLeaveTheKeyUnchangedAndWideOnesShrinkUntilTheyFit) {
  platform::SetDecimalSeparator('.');
  struct Case {
    const char* name;
    TContourMap map;
    bool fitsAsDrawn;
  } cases[] = {
      {"1 level", ToContourMap(*DefaultContours(1)), false},  // 500.000 at 81 points
      {"9 levels", ToContourMap(*DefaultContours(9)),
       false},  // "100.000" at 16 points showed as "100.00"
      {"5 levels", ToContourMap(*DefaultContours(5)), false},
      {"17 levels", ToContourMap(*DefaultContours(17)), true},  // at 9 points
      {"40 levels", ToContourMap(*DefaultContours(40)), true},
      {"wide negative", KeyMap({-12345.678L, -2345.5L, -0.25L}), false},
      {"scientific", KeyMap({-123456.0L, 99999.9L}), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap asSpecified(111, 271), fitted(111, 271);
    DrawKey(c.map, asSpecified, ffFixed, 5, 3);
    DrawFittedKey(c.map, fitted, ffFixed, 5, 3);
    const int32_t specifiedSize = asSpecified.Canvas().Font.Size;
    const int32_t fittedSize = fitted.Canvas().Font.Size;

    // Every label's box ends inside the key.
    platform::TCanvas& canvas = fitted.Canvas();
    for (long double level : c.map.Levels)
      EXPECT_LE(kKeyLabelX + canvas.TextWidth(FormatNumber(level, ffFixed, 5, 3)), 111) << level;
    if (c.fitsAsDrawn) {
      EXPECT_EQ(fittedSize, specifiedSize);
      EXPECT_TRUE(SamePixels(asSpecified, fitted));
    } else {
      EXPECT_LT(fittedSize, specifiedSize);
      // As specified, a label runs past the edge and is cut there.
      int32_t widest = 0;
      for (long double level : c.map.Levels)
        widest =
            std::max(widest, asSpecified.Canvas().TextWidth(FormatNumber(level, ffFixed, 5, 3)));
      EXPECT_GT(kKeyLabelX + widest, 111);
      EXPECT_GT(RightmostInk(fitted), kKeyLabelX);  // the labels are there
    }
  }
}

}  // namespace
