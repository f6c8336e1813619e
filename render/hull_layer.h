// THullLayer: the outline of the triangulated area (the edges of one
// triangle only), a firm dark line.
#pragma once

#include "render/map_layer.h"

class THullLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
