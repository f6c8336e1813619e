// TKeyLayer: the colour key in its box (DrawKey): boxes as rectangles,
// labels as text, sized in pixels at 96 pixels per inch on every device, as
// on the window's bitmap; the box clips what runs past its edges.
#pragma once

#include "render/map_layer.h"

class TKeyLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
