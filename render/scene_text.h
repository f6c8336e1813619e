// Text in the scene's fonts: the publishable parts write black text without
// background at the scene's resolution, and leave the canvas's font as they
// found it.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "render/map_scene.h"

class TSceneFont {
 public:
  TSceneFont(platform::TCanvas& canvas, const TMapScene& scene, int32_t size)
      : canvas_(canvas), saved_(canvas.Font), brush_(canvas.Brush) {
    canvas.Font.PixelsPerInch = scene.Metrics.PixelsPerInch;
    canvas.Font.Size = size;
    canvas.Font.Color = platform::clBlack;
    canvas.Brush.Style = platform::bsClear;
  }
  ~TSceneFont() {
    canvas_.Font = saved_;
    canvas_.Brush = brush_;
  }

  TSceneFont(const TSceneFont&) = delete;
  TSceneFont& operator=(const TSceneFont&) = delete;

 private:
  platform::TCanvas& canvas_;
  platform::TFont saved_;
  platform::TBrush brush_;
};

// A black line as a filled rectangle: crisp on images, exact in vector files.
inline void FillLine(platform::TCanvas& canvas, const platform::TRect& rect) {
  canvas.Brush = {platform::clBlack, platform::bsSolid};
  canvas.FillRect(rect);
}
