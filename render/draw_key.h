// Painting the colour key of a contour set.
//
// A column of boxes down the left edge, one per band, band 0 (the lowest
// values) at the top, each BoxHeight = H div (LevelCount + 1) rows high and
// 20 columns wide; rows below the last box stay white. Each level's label is
// written at x = 30, vertically centred on the boundary between the two
// boxes whose colours it separates, in black without background, with a font
// whose pixel height is 0.8 of a box's. Nothing limits the font or clips the
// labels: with more levels than rows the boxes vanish, the font size is 0
// (drawn at the canvas's smallest height) and every label sits at the top.
#pragma once

#include <cstdint>
#include <span>

#include "contours/contour_map.h"
#include "contours/contours.h"
#include "platform/bitmap.h"
#include "render/format_number.h"

inline constexpr int32_t kKeyBoxWidth = 20;
inline constexpr int32_t kKeyLabelX = 30;  // box width plus a gap of 10

struct TKeyLayout {
  int32_t BoxHeight = 0;
  int32_t FontSize = 0;  // points

  // Box band spans rows band * BoxHeight up to (band + 1) * BoxHeight.
  int32_t BoxTop(int32_t band) const { return band * BoxHeight; }
  // Top row of the label of level number level (1 .. LevelCount), centred
  // on the boundary level * BoxHeight: round(textHeight * 0.5) above it.
  int32_t LabelTop(int32_t level, int32_t textHeight) const;
};

// The key's layout on a bitmap of the given height: BoxHeight = height div
// (levelCount + 1); FontSize = round(BoxHeight * 0.8 * 72 / pixelsPerInch),
// in 80-bit arithmetic in that order, halves to even.
TKeyLayout ComputeKeyLayout(int32_t height, int32_t levelCount, int32_t pixelsPerInch);

// What the key does with labels too wide for the room right of the boxes:
// cut them at its edge, as the key has always drawn them, or draw them all
// at the largest smaller font size at which every one fits (key_label_fit.h),
// which leaves every key whose labels fit unchanged to the pixel.
enum class TKeyLabels { Clip, Fit };

// The key of the given levels and band colours (Levels.size() + 1 of them)
// on any canvas of width x height pixels (a bitmap, a recorded picture).
// Labels are FormatNumber(level, Format, Precision, Digits).
void DrawKey(std::span<const long double> Levels, std::span<const TColor> Colors,
             platform::TCanvas& canvas, int32_t width, int32_t height, TFloatFormat Format,
             int32_t Precision, int32_t Digits, TKeyLabels labels);
void DrawKey(std::span<const long double> Levels, std::span<const TColor> Colors,
             platform::TBitmap& bitmap, TFloatFormat Format, int32_t Precision, int32_t Digits);

// The key of a contour set's or a contour map's levels and colours.
void DrawKey(const TContours& contours, platform::TBitmap& bitmap, TFloatFormat Format,
             int32_t Precision, int32_t Digits);
void DrawKey(const TContourMap& map, platform::TBitmap& bitmap, TFloatFormat Format,
             int32_t Precision, int32_t Digits);
// The key as the program shows and saves it: labels that would be cut are
// drawn smaller instead.
void DrawFittedKey(const TContourMap& map, platform::TBitmap& bitmap, TFloatFormat Format,
                   int32_t Precision, int32_t Digits);
