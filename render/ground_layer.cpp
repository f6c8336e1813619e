/*
 * Fills the scene's whole picture rectangle with a solid white brush.
 */
#include "render/ground_layer.h"

void TGroundLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  canvas.Brush = {platform::clWhite, platform::bsSolid};
  canvas.FillRect(scene.Picture);
}
