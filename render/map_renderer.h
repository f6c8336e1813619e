// TMapRenderer: a map picture drawn as an ordered list of layers, the same
// list for the screen, PNG, SVG and PDF.
//
// The layers are painted first to last, each over the ones before it, all
// through one canvas; the device behind the canvas decides only how each
// layer's shapes reach it (pixels or vectors). MapRenderer() is the
// program's list: a new layer is a class of its own and one line there.
#pragma once

#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "render/map_layer.h"
#include "render/map_scene.h"

class TMapRenderer {
 public:
  TMapRenderer& Add(std::unique_ptr<TMapLayer> layer);
  void Render(platform::TCanvas& canvas, const TMapScene& scene) const;

 private:
  std::vector<std::unique_ptr<TMapLayer>> layers_;
};

// The program's layers, bottom to top.
const TMapRenderer& MapRenderer();
