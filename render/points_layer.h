// TPointsLayer: a small dark dot with a light rim at each data point the
// triangulation used, so that it shows on dark and light bands alike.
#pragma once

#include "render/map_layer.h"

class TPointsLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
