// TReadableKeyLayer: the readable key (TReadableKeyFrame): the bands as a
// bar, lowest at the bottom, outlined so that a white band still shows its
// edge, a tick and a label at each mark, and the units above.
#pragma once

#include "render/map_layer.h"

class TReadableKeyLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override;
};
