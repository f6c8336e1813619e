// TMapLayer: one layer of a map picture (the ground, the filled bands, the
// key), drawn over the layers before it.
//
// A layer reads the scene, draws its part through the canvas alone, and
// leaves out what the scene does not place. It asks the canvas whether the
// device is raster or vector (TCanvas::Raster) where the two differ: whole
// pixels matching the bands on images, exact coordinates in vector files.
#pragma once

#include "platform/canvas.h"
#include "render/map_scene.h"

class TMapLayer {
 public:
  virtual ~TMapLayer() = default;
  virtual void Paint(platform::TCanvas& canvas, const TMapScene& scene) const = 0;
};
