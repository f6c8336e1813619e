/*
 * Writes the labels the scene has already placed, in a viewport on the frame because their centres
 * are relative to its corner.
 */
#include "render/labels_layer.h"

#include "render/overlay_pens.h"

void TLabelsLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Labels || !scene.Frame) return;
  const TMapLabels& labels = *scene.Labels;
  platform::TViewport viewport(canvas, scene.Frame->Rect);
  // A copy of the whole font, since size, resolution and colour all change before it is put back.
  const platform::TFont font = canvas.Font;
  canvas.Font.Size = kLabelFontSize;
  canvas.Font.PixelsPerInch = labels.PixelsPerInch;
  canvas.Font.Color = kLabelColor;
  for (const TMapLabel& label : labels.Labels)
    canvas.TurnedText({static_cast<double>(label.Centre.X), static_cast<double>(label.Centre.Y)},
                      static_cast<double>(label.Angle), label.Text);
  canvas.Font = font;
}
