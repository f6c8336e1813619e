/*
 * Draws the mesh edges as separate segments in one call, and nothing at all when the style, the
 * map, the frame or the overlay gives it nothing to draw.
 */
#include "render/mesh_layer.h"

#include "render/map_labels.h"
#include "render/overlay_pens.h"
#include "render/overlay_points.h"

void TMeshLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Style.Mesh || !scene.Map || !scene.Frame || !scene.Overlay ||
      !scene.Overlay->MeshEdges || !scene.Frame->HasArea())
    return;
  platform::TViewport viewport(canvas, scene.Frame->Rect);
  canvas.Pen = {kMeshColor, platform::psSolid,
                kMeshWidth * static_cast<double>(StyleScale(scene.Style.Dpi))};
  canvas.Segments(PairEnds(*scene.Map, *scene.Overlay->MeshEdges, *scene.Frame));
}
