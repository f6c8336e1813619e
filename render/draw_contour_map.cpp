#include "render/draw_contour_map.h"

#include <array>
#include <cassert>

#include "render/fast_fill.h"
#include "render/fast_node_pixels.h"

void DrawContourMap(const TContourMap& map, platform::TBitmap& bitmap, long double MinX,
                    long double MinY, long double MaxX, long double MaxY) {
  assert(map.DrawOrder.size() >= map.Elements.size());
  platform::TCanvas& canvas = bitmap.Canvas();
  canvas.Brush.Style = platform::bsSolid;
  if (map.Elements.empty()) return;

  const TNodePixels nodePixels(map.Nodes, bitmap.Width(), bitmap.Height(), MinX, MinY, MaxX, MaxY);
  platform::TPixels pixels = bitmap.Pixels();
  for (size_t k = 0; k < map.Elements.size(); ++k) {
    const int32_t element = map.DrawOrder[k];
    const std::array<int32_t, 3>& nodes = map.Elements[element];
    const std::array<platform::TPoint, 3> corners = {nodePixels.At(nodes[0]), nodePixels.At(nodes[1]),
                                                     nodePixels.At(nodes[2])};
    const TColor color = map.Colors[map.Bands[element]];
    // The canvas is left as each fill through it would leave it.
    canvas.Pen.Style = platform::psClear;
    canvas.Brush.Color = color;
    canvas.Brush.Style = platform::bsSolid;
    if (FastFillReaches(corners)) {
      FastFillTriangle(pixels, corners, platform::PixelWord(color));
    } else {
      canvas.Polygon(corners);
      pixels = bitmap.Pixels();  // ends the canvas's painting again
    }
  }
}
