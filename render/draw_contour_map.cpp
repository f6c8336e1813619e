#include "render/draw_contour_map.h"

#include <array>
#include <cassert>

#include "render/draw_contours.h"

void DrawContourMap(const TContourMap& map, platform::TBitmap& bitmap, long double MinX,
                    long double MinY, long double MaxX, long double MaxY) {
  assert(map.DrawOrder.size() >= map.Elements.size());
  bitmap.Canvas().Brush.Style = platform::bsSolid;
  for (size_t k = 0; k < map.Elements.size(); ++k) {
    const int32_t element = map.DrawOrder[k];
    std::array<long double, 3> X, Y;
    for (int32_t j = 0; j < 3; ++j) {
      const TNode& node = map.Nodes[map.Elements[element][j]];
      X[j] = node.X;
      Y[j] = node.Y;
    }
    FillTriangle(bitmap, X, Y, map.Colors[map.Bands[element]], MinX, MinY, MaxX, MaxY);
  }
}
