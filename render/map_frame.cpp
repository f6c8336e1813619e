/*
 * Turns data coordinates into places in the frame, with Y flipped because pixel rows grow
 * downwards.
 */
#include "render/map_frame.h"

#include <cmath>

#include "render/draw_contours.h"

bool TMapFrame::HasArea() const {
  const long double rangeX = MaxX - MinX, rangeY = MaxY - MinY;
  // Finite extents can still differ by more than the type holds, so the ranges themselves are
  // tested.
  return std::isfinite(rangeX) && std::isfinite(rangeY) && rangeX > 0 && rangeY > 0;
}

platform::TPoint TMapFrame::Pixel(long double x, long double y) const {
  return PlotPixel(x, y, Width(), Height(), MinX, MinY, MaxX, MaxY);
}

platform::TPointF TMapFrame::Exact(long double x, long double y) const {
  const long double width = Width(), height = Height();
  // On a 400 x 200 frame showing 0 to 10 both ways, (2.5, 2.5) lands at (100, 150).
  return {static_cast<double>(width * (x - MinX) / (MaxX - MinX)),
          static_cast<double>(height * (MaxY - y) / (MaxY - MinY))};
}

platform::TPointF TMapFrame::At(long double x, long double y,
                                const platform::TCanvas& canvas) const {
  if (!canvas.Raster()) return Exact(x, y);
  const platform::TPoint pixel = Pixel(x, y);
  return {static_cast<double>(pixel.X), static_cast<double>(pixel.Y)};
}
