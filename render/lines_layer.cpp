/*
 * Strokes the contour lines in the frame's viewport, whole where no label sits on them and in
 * pieces where one does. The overlay's lines and the labels' gaps are matched by position, so both
 * must come from the same list in the same order.
 */
#include "render/lines_layer.h"

#include <vector>

#include "render/index_levels.h"
#include "render/map_labels.h"
#include "render/overlay_pens.h"

namespace {

std::vector<platform::TPointF> ToPointsF(const std::vector<TPixelPoint>& points) {
  std::vector<platform::TPointF> out;
  out.reserve(points.size());
  for (const TPixelPoint& p : points)
    out.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
  return out;
}

}  // namespace

void TLinesLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Style.Lines || !scene.Map || !scene.Frame || !scene.Overlay || !scene.Overlay->Lines ||
      !scene.Frame->HasArea())
    return;
  const TMapFrame& frame = *scene.Frame;
  const std::vector<TContourLine>& lines = *scene.Overlay->Lines;
  const auto scale = static_cast<double>(StyleScale(scene.Style.Dpi));
  platform::TViewport viewport(canvas, frame.Rect);
  canvas.Brush.Style = platform::bsClear;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TContourLine& line = lines[i];
    const bool index = IsIndexLevel(line.Level, scene.Style.IndexEvery, scene.Overlay->FirstIndex);
    canvas.Pen = {kLineColor, platform::psSolid, (index ? kIndexLineWidth : kLineWidth) * scale};
    // Gaps are distances along these very points; with another thinning or scale the cuts would
    // slide away from the labels.
    const std::vector<TPixelPoint> points =
        LinePixels(LineMapOf(*scene.Overlay, *scene.Map), line, frame);
    // Cut under its labels, if it has any.
    if (!scene.Labels || scene.Labels->Gaps[i].empty()) {
      canvas.Polyline(ToPointsF(points), line.Closed);
      continue;
    }
    // Closed must be passed on so that the ring's last segment is measured; CutGaps does not read
    // the text size, hence the zeros.
    const TLabelLine measured{points, line.Closed, 0, 0};
    for (const auto& piece : CutGaps(measured, scene.Labels->Gaps[i]))
      canvas.Polyline(ToPointsF(piece), false);
  }
  canvas.Brush.Style = platform::bsSolid;
}
