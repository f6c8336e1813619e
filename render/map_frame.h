// TMapFrame: where a map lies in a picture and which part of the data plane
// it shows.
//
// The data's extents are stretched over the frame's rectangle as the map is
// always drawn: MinX at the frame's left edge, MaxX at its right edge (the
// edge just past the last column), MaxY at the top, MinY at the bottom, X and
// Y scaled independently. Points are given relative to the frame's top-left
// corner, so a layer draws them in a viewport on the frame.
//   - On raster devices a point is rounded to a whole pixel by PlotPixel
//     (draw_contours.h), with its errors, so shapes that share a corner share
//     its pixel and every raster layer meets the bands exactly.
//   - On vector devices it keeps its exact place: the same 80-bit arithmetic,
//     unrounded, handed to the device as a double.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

struct TMapFrame {
  platform::TRect Rect;  // in the picture's pixels
  long double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

  int32_t Width() const { return Rect.Width(); }
  int32_t Height() const { return Rect.Height(); }
  // Whether the extents span a finite, non-empty area that exact places can
  // be worked out in (a map without triangles may have none).
  bool HasArea() const;

  // PlotPixel of (x, y) on a frame-sized picture.
  platform::TPoint Pixel(long double x, long double y) const;
  // (Width * (x - MinX) / (MaxX - MinX), Height * (MaxY - y) / (MaxY - MinY))
  // in 80-bit arithmetic in that order; meaningful only when HasArea().
  platform::TPointF Exact(long double x, long double y) const;
  // Pixel on a raster canvas, Exact on any other.
  platform::TPointF At(long double x, long double y, const platform::TCanvas& canvas) const;
};
