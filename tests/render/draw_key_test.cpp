#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap.h"
#include "platform/decimal_separator.h"
#include "render/draw_key.h"
#include "tests/render/contour_sets.h"

using platform::TBitmap;

namespace {

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kBlack = RGB(0, 0, 0);

TEST(KeyLayout, BoxHeightAndFontSize) {
  struct Case {
    int32_t height, levelCount, pixelsPerInch, boxHeight, fontSize;
  } cases[] = {
      {271, 9, 96, 27, 16},                          // 16.2
      {271, 1, 96, 135, 81}, {271, 269, 96, 1, 1},   // 0.6
      {271, 270, 96, 1, 1},  {271, 271, 96, 0, 0},   // more levels than rows: no boxes
      {271, 5000, 96, 0, 0}, {271, 9, 120, 27, 13},  // 12.96
      {200, 3, 96, 50, 30},  {32, 3, 96, 8, 5},      // 4.8
      {10, 1, 576, 5, 0},                            // exact halves go to the even neighbour: 0.5
      {30, 1, 576, 15, 2},                           // 1.5
      {50, 1, 576, 25, 2},                           // 2.5
  };
  for (const Case& c : cases) {
    TKeyLayout layout = ComputeKeyLayout(c.height, c.levelCount, c.pixelsPerInch);
    EXPECT_EQ(layout.BoxHeight, c.boxHeight) << c.height << " rows, " << c.levelCount << " levels";
    EXPECT_EQ(layout.FontSize, c.fontSize) << c.height << " rows, " << c.levelCount << " levels";
  }
}

TEST(KeyLayout, LabelsAreCentredOnTheBoundaries) {
  TKeyLayout layout{27, 16};
  EXPECT_EQ(layout.LabelTop(1, 24), 15);
  EXPECT_EQ(layout.LabelTop(1, 25), 15);  // 12.5 rounds to 12
  EXPECT_EQ(layout.LabelTop(1, 27), 13);  // 13.5 rounds to 14
  EXPECT_EQ(layout.LabelTop(9, 25), 243 - 12);
  EXPECT_EQ(TKeyLayout({0, 0}).LabelTop(5, 3), -2);  // all at the top edge
}

// The key's layout, as the user sees it: boxes in columns 0 to 19, a white
// gap in columns 20 to 29, labels from column 30.
constexpr int kBoxColumns = 20;
constexpr int kLabelColumn = 30;

// Rows of the key where a black pixel appears right of the boxes.
std::vector<bool> InkedRows(TBitmap& bitmap) {
  std::vector<bool> inked(bitmap.Height(), false);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = kBoxColumns; x < bitmap.Width(); ++x)
      inked[y] = inked[y] || bitmap.Pixel(x, y) == kBlack;
  return inked;
}

// The leftmost column with a black pixel, or -1.
int FirstInkedColumn(TBitmap& bitmap) {
  for (int x = 0; x < bitmap.Width(); ++x)
    for (int y = 0; y < bitmap.Height(); ++y)
      if (bitmap.Pixel(x, y) == kBlack) return x;
  return -1;
}

TEST(DrawKey, NineLevelsOfTheDefaultData) {
  platform::SetDecimalSeparator('.');
  auto contours = DefaultContours(9);
  TBitmap bitmap(111, 271);
  DrawKey(*contours, bitmap, ffFixed, 5, 3);

  for (int y = 0; y < 271; ++y)
    for (int x = 0; x < kLabelColumn; ++x) {
      TColor expected = x < kBoxColumns && y < 270 ? contours->Colors->Items(y / 27) : kWhite;
      ASSERT_EQ(bitmap.Pixel(x, y), expected) << x << "," << y;
    }
  for (int x = 0; x < 111; ++x) EXPECT_EQ(bitmap.Pixel(x, 270), kWhite);
  // The labels start at column 30: their first stroke lies within a glyph's
  // side bearing of it.
  const int firstInk = FirstInkedColumn(bitmap);
  EXPECT_GE(firstInk, kLabelColumn);
  EXPECT_LE(firstInk, kLabelColumn + 3);

  // The labels are written at 16 points, each within its own text box,
  // centred on the boundaries 27, 54, ..., 243.
  platform::TCanvas& canvas = bitmap.Canvas();
  EXPECT_EQ(canvas.Font.Size, 16);
  std::vector<bool> inked = InkedRows(bitmap);
  std::vector<bool> inLabel(271, false);
  for (int level = 1; level <= 9; ++level) {
    std::string text = FormatNumber(100.0L * level, ffFixed, 5, 3);
    int32_t textHeight = canvas.TextHeight(text);
    int32_t top = TKeyLayout{27, 16}.LabelTop(level, textHeight);
    EXPECT_NEAR(top + textHeight / 2.0, 27 * level, 0.5);
    bool anyInk = false;
    for (int y = top; y < top + textHeight; ++y) {
      inLabel[y] = true;
      anyInk = anyInk || inked[y];
    }
    EXPECT_TRUE(anyInk) << "label " << level;
  }
  for (int y = 0; y < 271; ++y)
    EXPECT_FALSE(inked[y] && !inLabel[y]) << "ink outside the labels at row " << y;
}

TEST(DrawKey, OneLevelGivesTwoBigBoxes) {
  auto contours = DefaultContours(1);
  TBitmap bitmap(111, 271);
  DrawKey(*contours, bitmap, ffFixed, 5, 3);
  EXPECT_EQ(bitmap.Canvas().Font.Size, 81);
  EXPECT_EQ(bitmap.Pixel(10, 0), contours->Colors->Items(0));
  EXPECT_EQ(bitmap.Pixel(10, 134), contours->Colors->Items(0));
  EXPECT_EQ(bitmap.Pixel(10, 135), contours->Colors->Items(1));
  EXPECT_EQ(bitmap.Pixel(10, 269), contours->Colors->Items(1));
  EXPECT_EQ(bitmap.Pixel(10, 270), kWhite);
}

// More levels than rows: no box is visible, the font size is 0, and the
// labels pile up at the top edge without harm.
TEST(DrawKey, MoreLevelsThanRowsStillDraws) {
  auto contours = DefaultContours(300);
  TBitmap bitmap(111, 271);
  DrawKey(*contours, bitmap, ffFixed, 5, 3);
  EXPECT_EQ(bitmap.Canvas().Font.Size, 0);
  for (int y = 0; y < 271; ++y)
    for (int x = 0; x < kBoxColumns; ++x) ASSERT_EQ(bitmap.Pixel(x, y), kWhite) << x << "," << y;
  std::vector<bool> inked = InkedRows(bitmap);
  for (int y = 10; y < 271; ++y) EXPECT_FALSE(inked[y]) << y;
}

}  // namespace
