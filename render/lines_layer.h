// TLinesLayer: every contour level as a thin dark line over the bands,
// index lines thicker, broken where a label is written over the line.
// Smooth (antialiased) and at exact places on every device, widths scaled
// with the style's resolution.
#pragma once

#include "render/map_layer.h"

class TLinesLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
