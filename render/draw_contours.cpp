/*
 * Fills a contour set's triangles one at a time in draw order, each corner going through PlotPixel
 * before the canvas fills the polygon. Overflow and invalid values are reported before rounding,
 * so an error part way leaves the triangles already filled on the bitmap.
 */
#include "render/draw_contours.h"

#include <cassert>
#include <cmath>

#include "mesh/mesh.h"
#include "platform/float_errors.h"
#include "render/rounding.h"

namespace {

// A step of finite operands yields infinity only by overflowing, and NaN
// only from an invalid operand; neither may reach the rounding.
long double Finite(long double value) {
  if (std::isnan(value)) platform::RaiseInvalidOp();
  if (std::isinf(value)) platform::RaiseOverflow();
  return value;
}

// round(size * offset / range), offset and range already taken.
int32_t ScaleToPixels(long double offset, int32_t size, long double range) {
  // The product is checked before the division, so an overflow here is reported even where the
  // quotient would have fitted. Size 200, offset 2.5 and range 10 give 500 / 10 = 50.
  long double scaled = Finite(static_cast<long double>(size) * offset);
  return RoundToInt32(platform::CheckedDivide(scaled, range));
}

}  // namespace

platform::TPoint PlotPixel(long double x, long double y, int32_t width, int32_t height,
                           long double MinX, long double MinY, long double MaxX, long double MaxY) {
  long double offsetX = Finite(x - MinX);
  long double rangeX = Finite(MaxX - MinX);
  // X is finished before Y is begun, so when both would fail it is X's error that is raised.
  int32_t px = ScaleToPixels(offsetX, width, rangeX);
  long double offsetY = Finite(MaxY - y);
  long double rangeY = Finite(MaxY - MinY);
  int32_t py = ScaleToPixels(offsetY, height, rangeY);
  return {px, py};
}

void FillTriangle(platform::TBitmap& bitmap, const std::array<long double, 3>& X,
                  const std::array<long double, 3>& Y, TColor color, long double MinX,
                  long double MinY, long double MaxX, long double MaxY) {
  int32_t width = bitmap.Width();
  int32_t height = bitmap.Height();
  std::array<platform::TPoint, 3> corners;
  // All three corners are worked out before the canvas is touched, so a corner that fails leaves
  // pen, brush and pixels as they were.
  for (int j = 0; j < 3; ++j)
    corners[j] = PlotPixel(X[j], Y[j], width, height, MinX, MinY, MaxX, MaxY);
  platform::TCanvas& canvas = bitmap.Canvas();
  canvas.Pen.Style = platform::psClear;
  canvas.Brush.Color = color;
  canvas.Brush.Style = platform::bsSolid;
  canvas.Polygon(corners);
}

void DrawContours(const TContours& contours, platform::TBitmap& bitmap, long double MinX,
                  long double MinY, long double MaxX, long double MaxY) {
  const TMesh& mesh = *contours.Mesh;
  assert(mesh.NodesPerElement() == 3);
  assert(contours.DrawOrder->Count() >= mesh.ElementCount());
  bitmap.Canvas().Brush.Style = platform::bsSolid;
  for (int32_t k = 0; k < mesh.ElementCount(); ++k) {
    // k is a place in the draw order, not an element number; nodes and band are looked up by
    // element, and the colour by band.
    int32_t element = contours.DrawOrder->Items(k);
    std::array<long double, 3> X, Y;
    for (int32_t j = 0; j < 3; ++j) {
      TNode node = mesh.GetNode(mesh.ElementNode(element, j));
      X[j] = node.X;
      Y[j] = node.Y;
    }
    TColor color = contours.Colors->Items(contours.Bands->Items(element));
    FillTriangle(bitmap, X, Y, color, MinX, MinY, MaxX, MaxY);
  }
}
