/*
 * Holds the ordered list of layers and paints a scene by handing the same canvas and scene to each
 * in turn. The order of the Add calls is the stacking order, so moving one changes what covers
 * what: the ground must come first, and the labels come after the lines and points. The renderer
 * owns its layers.
 */
#include "render/map_renderer.h"

#include <utility>

#include "render/axes_layer.h"
#include "render/bands_layer.h"
#include "render/ground_layer.h"
#include "render/hull_layer.h"
#include "render/key_layer.h"
#include "render/labels_layer.h"
#include "render/lines_layer.h"
#include "render/mesh_layer.h"
#include "render/points_layer.h"
#include "render/readable_key_layer.h"
#include "render/title_layer.h"

TMapRenderer& TMapRenderer::Add(std::unique_ptr<TMapLayer> layer) {
  layers_.push_back(std::move(layer));
  return *this;
}

void TMapRenderer::Render(platform::TCanvas& canvas, const TMapScene& scene) const {
  for (const auto& layer : layers_) layer->Paint(canvas, scene);
}

namespace {

TMapRenderer ProgramLayers() {
  TMapRenderer renderer;
  renderer.Add(std::make_unique<TGroundLayer>());
  renderer.Add(std::make_unique<TBandsLayer>());
  renderer.Add(std::make_unique<TMeshLayer>());
  renderer.Add(std::make_unique<TLinesLayer>());
  renderer.Add(std::make_unique<THullLayer>());
  renderer.Add(std::make_unique<TPointsLayer>());
  renderer.Add(std::make_unique<TLabelsLayer>());
  renderer.Add(std::make_unique<TKeyLayer>());
  renderer.Add(std::make_unique<TAxesLayer>());
  renderer.Add(std::make_unique<TTitleLayer>());
  renderer.Add(std::make_unique<TReadableKeyLayer>());
  return renderer;
}

}  // namespace

const TMapRenderer& MapRenderer() {
  // Built on the first call and shared by every later one; callers get it const, so the list stays
  // as it was built.
  static const TMapRenderer renderer = ProgramLayers();
  return renderer;
}
