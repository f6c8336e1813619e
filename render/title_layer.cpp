/*
 * Writes the title at its placed position in the title font, or nothing without one.
 */
#include "render/title_layer.h"

#include "render/scene_text.h"

void TTitleLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Title) return;
  TSceneFont font(canvas, scene, scene.Metrics.TitleFontSize);
  canvas.TextOut(scene.Title->At.X, scene.Title->At.Y, scene.Title->Text);
}
