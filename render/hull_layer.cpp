/*
 * Strokes the overlay's hull edges inside the map frame, and draws nothing when the style turns
 * them off or their inputs are absent.
 */
#include "render/hull_layer.h"

#include "render/map_labels.h"
#include "render/overlay_pens.h"
#include "render/overlay_points.h"

void THullLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Style.Hull || !scene.Map || !scene.Frame || !scene.Overlay ||
      !scene.Overlay->HullEdges || !scene.Frame->HasArea())
    return;
  platform::TViewport viewport(canvas, scene.Frame->Rect);
  // The width grows with the style's dpi scale.
  canvas.Pen = {kHullColor, platform::psSolid,
                kHullWidth * static_cast<double>(StyleScale(scene.Style.Dpi))};
  canvas.Segments(PairEnds(*scene.Map, *scene.Overlay->HullEdges, *scene.Frame));
}
