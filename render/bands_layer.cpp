#include "render/bands_layer.h"

#include <array>

#include "render/draw_contour_map.h"

namespace {

void PaintExactBands(platform::TCanvas& canvas, const TContourMap& map, const TMapFrame& frame) {
  if (!frame.HasArea()) return;  // no triangle has room to be drawn
  for (size_t k = 0; k < map.Elements.size(); ++k) {
    const int32_t element = map.DrawOrder[k];
    std::array<platform::TPointF, 3> corners;
    for (int j = 0; j < 3; ++j) {
      const TNode& node = map.Nodes[map.Elements[element][j]];
      corners[j] = frame.Exact(node.X, node.Y);
    }
    const TColor color = map.Colors[map.Bands[element]];
    canvas.Brush = {color, platform::bsSolid};
    canvas.Pen = {color, platform::psSolid, kSeamPenWidth};
    canvas.Polygon(corners);
  }
}

}  // namespace

void TBandsLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Map || !scene.Frame) return;
  const TMapFrame& frame = *scene.Frame;
  platform::TViewport viewport(canvas, frame.Rect);
  if (canvas.Raster())
    DrawContourMap(*scene.Map, canvas, frame.Width(), frame.Height(), frame.MinX, frame.MinY,
                   frame.MaxX, frame.MaxY);
  else
    PaintExactBands(canvas, *scene.Map, frame);
}
