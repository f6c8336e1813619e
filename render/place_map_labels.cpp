/*
 * Chooses the contour lines to label, hands them to PlaceLabels longest first, and turns the
 * result into texts, boxes and gaps for the scene. Texts are measured once per level in the
 * labels' own font, before any line is judged. The scene's frame, key and overlay lines must be
 * set beforehand, because positions are counted from the frame's corner and the key's box is kept
 * free.
 */
#include "render/place_map_labels.h"

#include <algorithm>
#include <numeric>

#include "platform/bitmap.h"
#include "render/index_levels.h"
#include "render/label_precision.h"

namespace {

// From one label's centre to the next on a line, and the room round the text.
constexpr long double kSpacing = 300;
constexpr long double kMargin = 2;

// rect moved into the frame's pixels, when it reaches into the frame.
void ForbidIfInside(const platform::TRect& rect, const TMapFrame& frame,
                    std::vector<TPixelRect>& forbidden) {
  const TPixelRect moved{static_cast<long double>(rect.Left - frame.Rect.Left),
                         static_cast<long double>(rect.Top - frame.Rect.Top),
                         static_cast<long double>(rect.Right - frame.Rect.Left),
                         static_cast<long double>(rect.Bottom - frame.Rect.Top)};
  // Rectangles that only touch the frame's edge do not count as reaching in.
  if (moved.Right <= 0 || moved.Bottom <= 0 || moved.Left >= frame.Width() ||
      moved.Top >= frame.Height())
    return;
  forbidden.push_back(moved);
}

long double Length(const std::vector<TPixelPoint>& points) {
  long double length = 0;
  // An empty line or a single point has length 0.
  for (size_t i = 1; i < points.size(); ++i)
    length += std::hypot(points[i].X - points[i - 1].X, points[i].Y - points[i - 1].Y);
  return length;
}

}  // namespace

std::shared_ptr<const TMapLabels> PlaceMapLabels(const TMapScene& scene) {
  if (!scene.Style.Labels || !scene.Map || !scene.Frame || !scene.Overlay ||
      !scene.Overlay->Lines || !scene.Frame->HasArea())
    return nullptr;
  const TContourMap& map = *scene.Map;
  const TMapFrame& frame = *scene.Frame;
  const std::vector<TContourLine>& lines = *scene.Overlay->Lines;
  auto labels = std::make_shared<TMapLabels>();
  labels->PixelsPerInch = scene.Style.Dpi > 0 ? scene.Style.Dpi : platform::kBitmapPixelsPerInch;
  // One entry for each overlay line, labelled or not, so that gaps are found by the line's own
  // index.
  labels->Gaps.resize(lines.size());

  // Each level's text and its size in the labels' font.
  const int32_t decimals = LevelDecimals(map.Levels);
  // A bitmap of one pixel is enough, since its canvas only measures text.
  platform::TBitmap probe(1, 1);
  platform::TCanvas& canvas = probe.Canvas();
  canvas.Font.Size = kLabelFontSize;
  canvas.Font.PixelsPerInch = labels->PixelsPerInch;
  std::vector<std::string> texts;
  std::vector<long double> widths;
  for (long double level : map.Levels) {
    texts.push_back(FormatLevel(level, decimals));
    widths.push_back(canvas.TextWidthF(texts.back()));
  }
  const long double height = canvas.TextHeight("0");

  // The lines to label, longest first.
  std::vector<TLabelLine> labelled;
  std::vector<int32_t> lineOf;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TContourLine& line = lines[i];
    // Level indexes texts and widths below, so lines outside the map's levels are passed over
    // first.
    if (line.Level < 0 || line.Level >= map.LevelCount()) continue;
    // With a step of 0 or 1 the lines of every level are candidates.
    if (scene.Style.IndexEvery >= 2 &&
        !IsIndexLevel(line.Level, scene.Style.IndexEvery, scene.Overlay->FirstIndex))
      continue;
    std::vector<TPixelPoint> points = LinePixels(LineMapOf(*scene.Overlay, map), line, frame);
    if (Length(points) < widths[line.Level]) continue;  // no room on it for its label
    labelled.push_back({std::move(points), line.Closed, widths[line.Level], height});
    lineOf.push_back(static_cast<int32_t>(i));
  }
  std::vector<size_t> order(labelled.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::vector<long double> lengths;
  for (const TLabelLine& line : labelled) lengths.push_back(Length(line.Points));
  // Lines of equal length keep their overlay order, so the same scene gives the same order each
  // time.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return lengths[a] > lengths[b]; });
  std::vector<TLabelLine> ordered;
  ordered.reserve(order.size());
  // Moving empties the points in labelled, so the lengths had to be taken before this.
  for (size_t k : order) ordered.push_back(std::move(labelled[k]));

  // Placed inside the frame, clear of the key.
  const long double scale = StyleScale(scene.Style.Dpi);
  TLabelRules rules;
  rules.Picture = {0, 0, static_cast<long double>(frame.Width()),
                   static_cast<long double>(frame.Height())};
  if (scene.Key) ForbidIfInside(scene.Key->Rect, frame, rules.Forbidden);
  rules.Margin = kMargin * scale;
  rules.Spacing = kSpacing * scale;
  for (const TPlacedLabel& placed : PlaceLabels(ordered, rules)) {
    const int32_t line = lineOf[order[placed.Line]];
    labels->Labels.push_back({placed.Centre, placed.Angle, texts[lines[line].Level], placed.Box});
    // Appended, because one line can carry several labels, each with its own gap.
    labels->Gaps[line].emplace_back(placed.GapStart, placed.GapEnd);
  }
  return labels;
}
