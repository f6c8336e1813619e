// TMeshLayer: every edge of the triangulation once, thin and grey, so that
// the bands can be read against the triangles they were traced on.
#pragma once

#include "render/map_layer.h"

class TMeshLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
