// TGroundLayer: the white ground under every part of a picture, so that a
// vector file is as opaque as an image.
#pragma once

#include "render/map_layer.h"

class TGroundLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
