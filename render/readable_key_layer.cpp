/*
 * Draws the key in three steps: the coloured bands, the black outline with its ticks, then the
 * texts. Positions come ready in the scene's key frame; just the band edges are computed here,
 * through KeyBandEdge.
 */
#include "render/readable_key_layer.h"

#include "render/readable_key.h"
#include "render/scene_text.h"

void TReadableKeyLayer::Paint(platform::TCanvas& canvas, const TMapScene& scene) const {
  if (!scene.Map || !scene.ReadableKey) return;
  const TReadableKeyFrame& key = *scene.ReadableKey;
  const platform::TRect& bar = key.Bar;
  const int32_t line = scene.Metrics.Line, tick = scene.Metrics.Tick;
  const platform::TBrush brush = canvas.Brush;
  // The bands, band 0 at the bottom.
  const auto& colors = scene.Map->Colors;
  const int32_t bands = scene.Map->LevelCount() + 1;
  // The second bound stops at the last colour when there are fewer colours than bands.
  for (int32_t band = 0; band < bands && band < static_cast<int32_t>(colors.size()); ++band) {
    canvas.Brush = {colors[band], platform::bsSolid};
    // Neighbouring bands compute their shared edge from the same k, so rounding leaves neither a
    // gap nor an overlap.
    canvas.FillRect({bar.Left, KeyBandEdge(bar.Top, bar.Bottom, bands, band + 1), bar.Right,
                     KeyBandEdge(bar.Top, bar.Bottom, bands, band)});
  }
  // The outline and the marks' ticks.
  FillLine(canvas, {bar.Left - line, bar.Top - line, bar.Right + line, bar.Top});
  FillLine(canvas, {bar.Left - line, bar.Bottom, bar.Right + line, bar.Bottom + line});
  FillLine(canvas, {bar.Left - line, bar.Top, bar.Left, bar.Bottom});
  FillLine(canvas, {bar.Right, bar.Top, bar.Right + line, bar.Bottom});
  for (int32_t row : key.TickRows)
    FillLine(canvas,
             {bar.Right + line, row - line / 2, bar.Right + line + tick, row - line / 2 + line});
  // FillLine leaves the brush black; it is put back before TSceneFont saves it, so the caller gets
  // its own brush again.
  canvas.Brush = brush;
  // The labels and the units.
  TSceneFont font(canvas, scene, scene.Metrics.FontSize);
  for (const TPlacedText& label : key.Labels) canvas.TextOut(label.At.X, label.At.Y, label.Text);
  if (key.Title) canvas.TextOut(key.Title->At.X, key.Title->At.Y, key.Title->Text);
}
