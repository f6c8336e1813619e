/*
 * Fills the outline and ticks as thin rectangles around the scene's frame, then writes labels and
 * titles at positions the scene already carries. The canvas's brush is saved before the fills and
 * put back before the text.
 */
#include "render/axes_layer.h"

#include "render/scene_text.h"

void TAxesLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Axes || !scene.Frame) return;
  const TAxesFrame& axes = *scene.Axes;
  const platform::TRect& frame = scene.Frame->Rect;
  const int32_t line = scene.Metrics.Line, tick = scene.Metrics.Tick;
  const platform::TBrush brush = canvas.Brush;
  // The outline, around the map.
  FillLine(canvas, {frame.Left - line, frame.Top - line, frame.Right + line, frame.Top});
  // The top and bottom strips run line pixels past both sides and so fill the corners; the side
  // strips need only span the frame's height.
  FillLine(canvas, {frame.Left - line, frame.Bottom, frame.Right + line, frame.Bottom + line});
  FillLine(canvas, {frame.Left - line, frame.Top, frame.Left, frame.Bottom});
  FillLine(canvas, {frame.Right, frame.Top, frame.Right + line, frame.Bottom});
  // Ticks out of the bottom and left edges, centred on their values.
  for (int32_t x : axes.XTicks) {
    const int32_t left = frame.Left + x - line / 2;
    FillLine(canvas, {left, frame.Bottom + line, left + line, frame.Bottom + line + tick});
  }
  for (int32_t y : axes.YTicks) {
    const int32_t top = frame.Bottom - y - line / 2;
    FillLine(canvas, {frame.Left - line - tick, top, frame.Left - line, top + line});
  }
  canvas.Brush = brush;
  // The labels and titles.
  TSceneFont font(canvas, scene, scene.Metrics.FontSize);
  for (const auto* labels : {&axes.XLabels, &axes.YLabels})
    for (const TPlacedText& label : *labels) canvas.TextOut(label.At.X, label.At.Y, label.Text);
  if (axes.XTitle) canvas.TextOut(axes.XTitle->At.X, axes.XTitle->At.Y, axes.XTitle->Text);
  if (axes.YTitle) canvas.TextOutUp(axes.YTitle->At.X, axes.YTitle->At.Y, axes.YTitle->Text);
}
