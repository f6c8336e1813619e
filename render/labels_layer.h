// TLabelsLayer: the level labels the scene placed (map_labels.h), turned
// with their lines, in dark text over everything of the map below.
#pragma once

#include "render/map_layer.h"

class TLabelsLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
