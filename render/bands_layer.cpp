#include "render/bands_layer.h"

#include <vector>

#include "contours/band_polygons.h"
#include "platform/processor_count.h"
#include "render/draw_contour_map.h"

namespace {

// One filled path per band polygon, its holes left open, in band order (the
// map's draw order, by band): no seams between the triangles of a band.
void PaintBandPolygons(platform::TCanvas& canvas, const TContourMap& map, const TMapFrame& frame) {
  if (!frame.HasArea()) return;  // no triangle has room to be drawn
  std::vector<std::vector<platform::TPointF>> rings;
  for (const TBandPolygon& polygon : TraceBandPolygons(map)) {
    rings.resize(polygon.Rings.size());
    for (size_t r = 0; r < polygon.Rings.size(); ++r) {
      rings[r].clear();
      for (int32_t node : polygon.Rings[r])
        rings[r].push_back(frame.Exact(map.Nodes[node].X, map.Nodes[node].Y));
    }
    const TColor color = map.Colors[polygon.Band];
    canvas.Brush = {color, platform::bsSolid};
    canvas.Pen = {color, platform::psSolid, kSeamPenWidth};
    canvas.PolygonWithHoles(rings);
  }
}

}  // namespace

void TBandsLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Map || !scene.Frame) return;
  const TMapFrame& frame = *scene.Frame;
  platform::TViewport viewport(canvas, frame.Rect);
  if (canvas.Raster())
    DrawContourMap(*scene.Map, canvas, frame.Width(), frame.Height(), frame.MinX, frame.MinY,
                   frame.MaxX, frame.MaxY, platform::RunThreads());
  else
    PaintBandPolygons(canvas, *scene.Map, frame);
}
