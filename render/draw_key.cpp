#include "render/draw_key.h"

#include <cassert>
#include <string>
#include <vector>

#include "platform/float_errors.h"
#include "render/rounding.h"

int32_t TKeyLayout::LabelTop(int32_t level, int32_t textHeight) const {
  return level * BoxHeight - RoundToInt32(textHeight * 0.5L);
}

TKeyLayout ComputeKeyLayout(int32_t height, int32_t levelCount, int32_t pixelsPerInch) {
  assert(height >= 0 && levelCount >= 0);
  TKeyLayout layout;
  layout.BoxHeight = height / (levelCount + 1);
  long double pointHeight = layout.BoxHeight * 0.8L * 72;
  layout.FontSize = RoundToInt32(platform::CheckedDivide(pointHeight, pixelsPerInch));
  return layout;
}

void DrawKey(std::span<const long double> Levels, std::span<const TColor> Colors,
             platform::TBitmap& bitmap, TFloatFormat Format, int32_t Precision, int32_t Digits) {
  platform::TCanvas& canvas = bitmap.Canvas();
  const int32_t levelCount = static_cast<int32_t>(Levels.size());
  assert(Colors.size() >= Levels.size() + 1);
  TKeyLayout layout = ComputeKeyLayout(bitmap.Height(), levelCount, canvas.Font.PixelsPerInch);

  canvas.Brush.Style = platform::bsSolid;
  for (int32_t band = 0; band <= levelCount; ++band) {
    canvas.Brush.Color = Colors[band];
    canvas.FillRect({0, layout.BoxTop(band), kKeyBoxWidth, layout.BoxTop(band) + layout.BoxHeight});
  }

  canvas.Brush.Style = platform::bsClear;
  canvas.Font.Size = layout.FontSize;
  for (int32_t level = 1; level <= levelCount; ++level) {
    std::string text = FormatNumber(Levels[level - 1], Format, Precision, Digits);
    canvas.TextOut(kKeyLabelX, layout.LabelTop(level, canvas.TextHeight(text)), text);
  }
}

void DrawKey(const TContours& contours, platform::TBitmap& bitmap, TFloatFormat Format,
             int32_t Precision, int32_t Digits) {
  std::vector<long double> levels;
  std::vector<TColor> colors;
  for (int32_t k = 0; k < contours.Levels->Count(); ++k) levels.push_back(contours.Levels->Items(k));
  for (int32_t k = 0; k < contours.Colors->Count(); ++k) colors.push_back(contours.Colors->Items(k));
  DrawKey(levels, colors, bitmap, Format, Precision, Digits);
}

void DrawKey(const TContourMap& map, platform::TBitmap& bitmap, TFloatFormat Format,
             int32_t Precision, int32_t Digits) {
  DrawKey(map.Levels, map.Colors, bitmap, Format, Precision, Digits);
}
