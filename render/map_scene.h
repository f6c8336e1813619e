// TMapScene: what one picture of a contour map shows and where.
//
// The traced map is shared, so it stays whole while a picture is drawn even
// when drawing lets the window handle events and a new run replaces the
// window's map meanwhile. Each part of the picture has its own place: the
// map's frame, the key's box; a part without a place is not drawn. The
// options of the parts live here too, so that every layer reads the one
// scene. The layers over the bands draw from the shared overlay (the mesh,
// the traced lines) and from the labels placed once for the picture's
// layout, so that the lines are cut where the labels go.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "contours/contour_map.h"
#include "platform/canvas.h"
#include "render/draw_key.h"
#include "render/format_number.h"
#include "render/map_frame.h"
#include "render/map_labels.h"
#include "render/map_overlay.h"
#include "render/map_style.h"

// The colour key's place and how its labels are written.
struct TKeyFrame {
  platform::TRect Rect;  // in the picture's pixels
  TFloatFormat Format = ffFixed;
  int32_t Precision = 0;
  int32_t Digits = 0;
  TKeyLabels Labels = TKeyLabels::Fit;
};

struct TMapScene {
  std::shared_ptr<const TContourMap> Map;
  // The whole picture, white under every part.
  platform::TRect Picture;
  std::optional<TMapFrame> Frame;
  std::optional<TKeyFrame> Key;
  TMapStyle Style = {};
  // None: the layers over the bands draw nothing.
  std::shared_ptr<const TMapOverlay> Overlay = nullptr;
  // Placed by PlaceMapLabels once the parts have their places.
  std::shared_ptr<const TMapLabels> Labels = nullptr;
};
