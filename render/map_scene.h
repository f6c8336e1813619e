// TMapScene: what one picture of a contour map shows and where.
//
// The traced map is shared, so it stays whole while a picture is drawn even
// when drawing lets the window handle events and a new run replaces the
// window's map meanwhile. Each part of the picture has its own place: the
// map's frame, the key's box; a part without a place is not drawn. The
// options of the parts live here too, so that every layer reads the one
// scene. Sizes are in the picture's device pixels: a picture at a print
// resolution (TMapStyle::Dpi) has them all scaled by Scale, fonts included.
// The layers over the bands draw from the shared overlay (the mesh, the
// traced lines) and from the labels placed once for the picture's layout, so
// that the lines are cut where the labels go.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contours/contour_map.h"
#include "platform/canvas.h"
#include "render/draw_key.h"
#include "render/format_number.h"
#include "render/map_frame.h"
#include "render/map_labels.h"
#include "render/map_overlay.h"
#include "render/map_style.h"

// Fonts, lines and gaps of the parts drawn around the map, in device pixels.
struct TSceneMetrics {
  int32_t PixelsPerInch = 96;  // the fonts' resolution: 96 x Scale
  int32_t FontSize = 8;        // points: tick and key labels
  int32_t TitleFontSize = 12;  // points: the picture's title
  int32_t Line = 1;            // frame and tick lines
  int32_t Tick = 4;            // a tick's length
  int32_t Gap = 3;             // between a tick and its label, a label and a title
};

// The colour key's place and how its labels are written.
struct TKeyFrame {
  platform::TRect Rect;  // in the picture's pixels
  TFloatFormat Format = ffFixed;
  int32_t Precision = 0;
  int32_t Digits = 0;
  TKeyLabels Labels = TKeyLabels::Fit;
};

// A text and where its top-left corner goes.
struct TPlacedText {
  platform::TPoint At;
  std::string Text;
};

// Axes around the map's frame: the frame's outline, ticks pointing out of
// it, their labels below and left of it, the axis titles beyond them.
struct TAxesFrame {
  // Tick positions in pixels from the frame's left edge (X) and bottom
  // edge (Y), and their labels' places.
  std::vector<int32_t> XTicks, YTicks;
  std::vector<TPlacedText> XLabels, YLabels;
  std::optional<TPlacedText> XTitle;
  std::optional<TPlacedText> YTitle;  // written upwards (TCanvas::TextOutUp)
};

// The readable key: a bar of the bands (the lowest at the bottom) with the
// data's lowest and highest values at its ends and every k-th level beside
// it, under an optional title (the units).
struct TReadableKeyFrame {
  platform::TRect Bar;            // the bands' bar
  std::vector<int32_t> TickRows;  // rows of the labelled boundaries and the ends
  std::vector<TPlacedText> Labels;
  std::optional<TPlacedText> Title;
};

struct TMapScene {
  std::shared_ptr<const TContourMap> Map;
  // The whole picture, white under every part.
  platform::TRect Picture;
  std::optional<TMapFrame> Frame;
  std::optional<TKeyFrame> Key;
  // The publishable parts; a default style has none of them.
  TMapStyle Style{};
  long double Scale = 1.0L;  // device pixels per pixel at 96 dpi
  TSceneMetrics Metrics{};
  std::optional<TPlacedText> Title{};
  std::optional<TAxesFrame> Axes{};
  std::optional<TReadableKeyFrame> ReadableKey{};
  // None: the layers over the bands draw nothing.
  std::shared_ptr<const TMapOverlay> Overlay = nullptr;
  // Placed by PlaceMapLabels once the parts have their places.
  std::shared_ptr<const TMapLabels> Labels = nullptr;
};
