// TTitleLayer: the picture's title, centred above the map.
#pragma once

#include "render/map_layer.h"

class TTitleLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
