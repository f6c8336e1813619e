// TAxesLayer: the map's frame with ticks on round values, their labels and
// the axis titles (TAxesFrame).
//
// The frame's outline lies just outside the map, so it covers no band and
// shows the map's edge where a band is as white as the ground. Lines are
// filled rectangles Metrics.Line wide: whole pixels on images.
#pragma once

#include "render/map_layer.h"

class TAxesLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
