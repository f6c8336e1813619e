/*
 * Paints the key through a viewport on its box; a scene without a map or a key leaves the canvas
 * untouched.
 */
#include "render/key_layer.h"

#include "platform/bitmap.h"
#include "render/draw_key.h"

void TKeyLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Map || !scene.Key) return;
  const TKeyFrame& key = *scene.Key;
  platform::TViewport viewport(canvas, key.Rect);
  const int32_t devicePixelsPerInch = canvas.Font.PixelsPerInch;
  // Label sizes follow the bitmap's resolution; the device's own is put back below.
  canvas.Font.PixelsPerInch = platform::kBitmapPixelsPerInch;
  DrawKey(scene.Map->Levels, scene.Map->Colors, canvas, key.Rect.Width(), key.Rect.Height(),
          key.Format, key.Precision, key.Digits, key.Labels);
  canvas.Font.PixelsPerInch = devicePixelsPerInch;
}
