// TBandsLayer: the filled map, every element in its band's colour, in the
// map's draw order.
//
// On an image the frame is filled as DrawContourMap fills a bitmap of the
// frame's size (the same pixels as the reference drawing, DrawContours),
// straight into the image's pixels. On a vector device each band's pieces
// are merged into polygons (band_polygons.h), each one filled path with its
// holes at the pieces' exact corners, so no seam shows inside a band and a
// large map stays a small file; each is also outlined, half a pixel wide, in
// its own colour, so that viewers that smooth edges show no hairline between
// neighbouring bands; the frame clips the outlines.
#pragma once

#include "render/map_layer.h"

// The seam outline's width on vector devices, in pixels.
inline constexpr double kSeamPenWidth = 0.5;

class TBandsLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
