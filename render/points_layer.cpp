/*
 * Paints the scene's chosen nodes as rimmed dots at their exact, unrounded frame positions, and
 * draws nothing when a part of the scene it needs is absent.
 */
#include "render/points_layer.h"

#include "render/map_labels.h"
#include "render/overlay_pens.h"

void TPointsLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Style.Points || !scene.Map || !scene.Frame || !scene.Overlay ||
      !scene.Overlay->Points || !scene.Frame->HasArea())
    return;
  // Radius and rim grow by one factor, keeping their proportion at each resolution.
  const auto scale = static_cast<double>(StyleScale(scene.Style.Dpi));
  platform::TViewport viewport(canvas, scene.Frame->Rect);
  canvas.Brush = {kPointColor, platform::bsSolid};
  canvas.Pen = {kPointRimColor, platform::psSolid, kPointRimWidth * scale};
  for (int32_t node : *scene.Overlay->Points) {
    const TNode& p = scene.Map->Nodes[node];
    canvas.Circle(scene.Frame->Exact(p.X, p.Y), kPointRadius * scale);
  }
}
