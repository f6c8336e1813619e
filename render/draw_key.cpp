/*
 * Paints the boxes of a colour key first, then one label for each level. Every overload ends in
 * the canvas version of DrawKey, which takes box height and starting font size from
 * ComputeKeyLayout and places labels with LabelTop. The bitmap overloads let wide labels be cut,
 * while DrawFittedKey asks for a smaller font.
 */
#include "render/draw_key.h"

#include <cassert>
#include <string>
#include <vector>

#include "platform/float_errors.h"
#include "render/key_label_fit.h"
#include "render/rounding.h"

int32_t TKeyLayout::LabelTop(int32_t level, int32_t textHeight) const {
  // For level 2, boxes 30 rows high and text 15 high, 7.5 rounds to 8 and the label starts at row
  // 52.
  return level * BoxHeight - RoundToInt32(textHeight * 0.5L);
}

TKeyLayout ComputeKeyLayout(int32_t height, int32_t levelCount, int32_t pixelsPerInch) {
  assert(height >= 0 && levelCount >= 0);
  TKeyLayout layout;
  // Whole rows only: 100 rows and 6 levels give 7 boxes of 14, leaving 2 rows below the last.
  layout.BoxHeight = height / (levelCount + 1);
  long double pointHeight = layout.BoxHeight * 0.8L * 72;
  // Boxes of 14 rows at 96 pixels per inch give 14 * 0.8 * 72 / 96 = 8.4, so 8 points.
  layout.FontSize = RoundToInt32(platform::CheckedDivide(pointHeight, pixelsPerInch));
  return layout;
}

void DrawKey(std::span<const long double> Levels, std::span<const TColor> Colors,
             platform::TCanvas& canvas, int32_t width, int32_t height, TFloatFormat Format,
             int32_t Precision, int32_t Digits, TKeyLabels labels) {
  const int32_t levelCount = static_cast<int32_t>(Levels.size());
  // The box loop reads Colors[levelCount], one entry beyond the last level's index.
  assert(Colors.size() >= Levels.size() + 1);
  TKeyLayout layout = ComputeKeyLayout(height, levelCount, canvas.Font.PixelsPerInch);

  canvas.Brush.Style = platform::bsSolid;
  for (int32_t band = 0; band <= levelCount; ++band) {
    canvas.Brush.Color = Colors[band];
    canvas.FillRect({0, layout.BoxTop(band), kKeyBoxWidth, layout.BoxTop(band) + layout.BoxHeight});
  }

  std::vector<std::string> texts;
  texts.reserve(Levels.size());
  for (long double level : Levels) texts.push_back(FormatNumber(level, Format, Precision, Digits));
  canvas.Brush.Style = platform::bsClear;
  canvas.Font.Size = layout.FontSize;
  if (labels == TKeyLabels::Fit) FitKeyFontSize(canvas, texts, kKeyLabelX, width, layout.FontSize);
  for (int32_t level = 1; level <= levelCount; ++level) {
    const std::string& text = texts[level - 1];
    // The height is measured here, after any shrinking of the font, so that labels are centred at
    // the size they are drawn in.
    canvas.TextOut(kKeyLabelX, layout.LabelTop(level, canvas.TextHeight(text)), text);
  }
}

void DrawKey(std::span<const long double> Levels, std::span<const TColor> Colors,
             platform::TBitmap& bitmap, TFloatFormat Format, int32_t Precision, int32_t Digits) {
  DrawKey(Levels, Colors, bitmap.Canvas(), bitmap.Width(), bitmap.Height(), Format, Precision,
          Digits, TKeyLabels::Clip);
}

void DrawKey(const TContours& contours, platform::TBitmap& bitmap, TFloatFormat Format,
             int32_t Precision, int32_t Digits) {
  // The spans need contiguous storage, so the items are copied into vectors that live until the
  // drawing returns.
  std::vector<long double> levels;
  std::vector<TColor> colors;
  for (int32_t k = 0; k < contours.Levels->Count(); ++k)
    levels.push_back(contours.Levels->Items(k));
  for (int32_t k = 0; k < contours.Colors->Count(); ++k)
    colors.push_back(contours.Colors->Items(k));
  DrawKey(levels, colors, bitmap, Format, Precision, Digits);
}

void DrawKey(const TContourMap& map, platform::TBitmap& bitmap, TFloatFormat Format,
             int32_t Precision, int32_t Digits) {
  DrawKey(map.Levels, map.Colors, bitmap, Format, Precision, Digits);
}

void DrawFittedKey(const TContourMap& map, platform::TBitmap& bitmap, TFloatFormat Format,
                   int32_t Precision, int32_t Digits) {
  DrawKey(map.Levels, map.Colors, bitmap.Canvas(), bitmap.Width(), bitmap.Height(), Format,
          Precision, Digits, TKeyLabels::Fit);
}
