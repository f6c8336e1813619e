/*
 * Works out where each part of a map picture goes: frame, axes, titles and key. A plain style gets
 * a fixed layout; any other reserves margins, tries frames until the tick labels fit beside them,
 * then places the texts and last the key, whose column may widen the picture. Texts are measured
 * on a scratch image at the scene's resolution, so the metrics must be set before the ruler is
 * made. The key alone has its own entry, which shares the placing of bar, marks and units.
 */
#include "render/map_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/bitmap.h"
#include "render/axis_ticks.h"
#include "render/key_labels.h"
#include "render/picture_sizes.h"
#include "render/readable_key.h"

namespace {

// Gaps at 96 dpi, in pixels.
constexpr long double kPad = 6.0L;           // around the picture's edge
constexpr long double kXLabelGap = 12.0L;    // between neighbouring X tick labels
constexpr long double kYLabelGap = 8.0L;     // between neighbouring Y tick labels
constexpr long double kKeyBarWidth = 16.0L;  // the readable key's bar

// Measures texts in the scene's fonts, on a scratch image.
class TTextRuler {
 public:
  // The image's size is of no account, as it is used to measure and not to draw.
  explicit TTextRuler(int32_t pixelsPerInch) : scratch_(1, 1) {
    scratch_.Canvas().Font.PixelsPerInch = pixelsPerInch;
  }
  // Sets the font size on each call, so calls for title and label sizes can be mixed in any order.
  int32_t Width(const std::string& text, int32_t size) {
    scratch_.Canvas().Font.Size = size;
    return scratch_.Canvas().TextWidth(text);
  }
  int32_t Height(int32_t size) {
    scratch_.Canvas().Font.Size = size;
    return scratch_.Canvas().TextHeight("0");
  }

 private:
  platform::TBitmap scratch_;
};

TMapScene ClassicScene(std::shared_ptr<const TContourMap> map, const TDataExtent& extent,
                       int32_t boxWidth, int32_t boxHeight, TSceneParts parts) {
  TMapScene scene;
  scene.Map = std::move(map);
  const TKeyFrame key{
      {0, 0, kKeyWidth, kKeyHeight}, ffFixed, kKeyPrecision, kKeyDigits, TKeyLabels::Fit};
  switch (parts) {
    case TSceneParts::Key:
      // The key alone returns without a frame, so the layers that need one, such as lines and
      // labels, draw nothing.
      scene.Picture = key.Rect;
      scene.Key = key;
      return scene;
    case TSceneParts::Map: scene.Picture = {0, 0, boxWidth, boxHeight}; break;
    case TSceneParts::MapAndKey:
      // The key column as in the window: the key inside its one-pixel bevel.
      scene.Picture = {0, 0, boxWidth + kKeyWidth + 2, std::max(boxHeight, kKeyHeight + 2)};
      scene.Key = key;
      scene.Key->Rect = {boxWidth + 1, 1, boxWidth + 1 + kKeyWidth, 1 + kKeyHeight};
      break;
  }
  scene.Frame =
      TMapFrame{{0, 0, boxWidth, boxHeight}, extent.MinX, extent.MinY, extent.MaxX, extent.MaxY};
  return scene;
}

// The room the axes need around the frame, from the labels of a try.
struct TAxesRoom {
  // Pixels taken from the area's width: Left for the widest Y label, Right for the half of the
  // last X label that sticks out past the frame.
  int32_t Left = 0, Right = 0;
};

struct TAxesTry {
  platform::TRect Frame;
  std::vector<TAxisTick> X, Y;
};

// The frame in area, at true scale when asked, and the ticks it gets.
TAxesTry TryFrame(const platform::TRect& area, const TDataExtent& extent, TAspect aspect,
                  const TAxesRoom& room, bool axes, long double scale, TTextRuler& ruler,
                  const TSceneMetrics& metrics) {
  TFrame box{static_cast<long double>(area.Left + room.Left), static_cast<long double>(area.Top),
             static_cast<long double>(area.Width() - room.Left - room.Right),
             static_cast<long double>(area.Height())};
  // Margins can eat up a small box; one pixel each way keeps the size positive for the scaling and
  // the ticks.
  box.Width = std::max(box.Width, 1.0L);
  box.Height = std::max(box.Height, 1.0L);
  const TFrame frame = aspect == TAspect::Equal ? EqualScaleFrame(extent, box) : box;
  TAxesTry result;
  const auto left = static_cast<int32_t>(std::lround(frame.Left));
  const auto top = static_cast<int32_t>(std::lround(frame.Top));
  // The size is rounded by itself and not through the right edge: left 10.4 and width 20.3 give 10
  // to 30, where rounding 30.7 would give 31. The frame's size thus does not hang on where it
  // starts.
  result.Frame = {left, top, left + std::max(1, static_cast<int32_t>(std::lround(frame.Width))),
                  top + std::max(1, static_cast<int32_t>(std::lround(frame.Height)))};
  if (!axes) return result;
  const int32_t height = ruler.Height(metrics.FontSize);
  result.X =
      ChooseAxisTicks(extent.MinX, extent.MaxX, result.Frame.Width(), kXLabelGap * scale,
                      [&](const std::string& text) { return ruler.Width(text, metrics.FontSize); });
  // Labels on the Y axis stand above one another, so the room each takes along the axis is its
  // height, whatever its text.
  result.Y = ChooseAxisTicks(extent.MinY, extent.MaxY, result.Frame.Height(), kYLabelGap * scale,
                             [&](const std::string&) { return height; });
  return result;
}

// A text cut to at most room pixels, its end replaced by dots.
std::string Elided(const std::string& text, int32_t room, int32_t size, TTextRuler& ruler) {
  if (ruler.Width(text, size) <= room) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Whole UTF-8 characters off the end.
    do cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
    if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0xC0) cut.pop_back();
    // When every character is gone this still tries the dots alone.
    if (ruler.Width(cut + "...", size) <= room) return cut + "...";
  }
  // Not even the dots fit, or the room is negative: better no text than one past the edge.
  return {};
}

// The scene's lengths at scale: lines, ticks and gaps.
int32_t Scaled(long double length, long double scale) {
  // At least one pixel, so that a thin line does not vanish at a low resolution.
  return std::max(1, static_cast<int32_t>(std::lround(length * scale)));
}

void SetMetrics(TSceneMetrics& metrics, long double scale) {
  metrics.PixelsPerInch = Scaled(96, scale);
  metrics.Line = Scaled(1, scale);
  metrics.Tick = Scaled(4, scale);
  metrics.Gap = Scaled(3, scale);
}

// Where the readable key's column goes: its bar's left, top and bottom, the
// pad right of its widest text, and the right edge no text may pass.
struct TKeyColumn {
  int32_t BarLeft = 0, Top = 0, Bottom = 1, Pad = 0;
  // The default sets no limit: LayOutMapScene leaves it so and widens the picture to the texts,
  // while LayOutKeyScene has a fixed width and sets it.
  int32_t Right = std::numeric_limits<int32_t>::max();
};

// The readable key of scene's map in column; returns the column's right edge.
int32_t PlaceReadableKey(TMapScene& scene, const TKeyColumn& column, TTextRuler& ruler) {
  const TContourMap& shown = *scene.Map;
  const TSceneMetrics& metrics = scene.Metrics;
  const int32_t labelHeight = ruler.Height(metrics.FontSize);
  // Infinities and NaN are left out of the range. Without one finite value low stays at infinity
  // and high at minus infinity, and the pair is passed on like that.
  long double low = std::numeric_limits<long double>::infinity(), high = -low;
  for (long double value : shown.Values)
    if (std::isfinite(value)) {
      low = std::min(low, value);
      high = std::max(high, value);
    }
  TReadableKeyFrame key;
  const int32_t barLeft = column.BarLeft;
  key.Bar = {barLeft, column.Top, barLeft + Scaled(kKeyBarWidth, scene.Scale), column.Bottom};
  const std::vector<TKeyMark> marks = ReadableKeyMarks(shown.Levels, low, high, column.Top,
                                                       column.Bottom, labelHeight, metrics.Gap);
  const int32_t textLeft = key.Bar.Right + metrics.Tick + metrics.Gap;
  // The bar alone sets the least width; marks and units can then push the edge further right.
  int32_t right = key.Bar.Right + column.Pad;
  for (const TKeyMark& mark : marks) {
    const std::string text = Elided(mark.Text, column.Right - textLeft, metrics.FontSize, ruler);
    key.TickRows.push_back(mark.Row);
    // Half a label up from the mark's row, so that the text is centred on its tick.
    key.Labels.push_back({{textLeft, mark.Row - labelHeight / 2}, text});
    right = std::max(right, textLeft + ruler.Width(text, metrics.FontSize) + column.Pad);
  }
  const std::string& units = scene.Style.Units;
  if (!units.empty()) {
    const std::string text = Elided(units, column.Right - barLeft, metrics.FontSize, ruler);
    // The units end one gap above the top label, half of which may reach over the bar's top.
    // Callers must leave labelHeight + Gap + labelHeight / 2 free above column.Top.
    key.Title =
        TPlacedText{{barLeft, column.Top - labelHeight / 2 - labelHeight - metrics.Gap}, text};
    right = std::max(right, barLeft + ruler.Width(text, metrics.FontSize) + column.Pad);
  }
  scene.ReadableKey = std::move(key);
  return right;
}

}  // namespace

// Lines and index contours do not count here, so they can be switched on without moving the map.
// An axis label that is set but empty does count, and so does a Dpi of 96 given outright.
bool ClassicLayout(const TMapStyle& style) {
  return style.Aspect == TAspect::Fill && !style.Axes && !style.XLabel && !style.YLabel &&
         style.Units.empty() && style.Title.empty() && style.Dpi == 0;
}

TMapScene LayOutMapScene(std::shared_ptr<const TContourMap> map, const TDataExtent& extent,
                         const TMapStyle& style, const TAxisTitles& titles, int32_t boxWidth,
                         int32_t boxHeight, TSceneParts parts) {
  // The key alone is laid out the fixed way here whatever the style; LayOutKeyScene handles the
  // styled one and comes here with a plain style.
  if (ClassicLayout(style) || parts == TSceneParts::Key) {
    TMapScene scene = ClassicScene(std::move(map), extent, boxWidth, boxHeight, parts);
    scene.Style = style;
    return scene;
  }
  // Every length scaled to the print resolution.
  const long double scale = style.Dpi > 0 ? style.Dpi / 96.0L : 1.0L;
  auto px = [scale](long double length) {
    return std::max(1, static_cast<int32_t>(std::lround(length * scale)));
  };
  TMapScene scene;
  scene.Map = std::move(map);
  scene.Style = style;
  scene.Scale = scale;
  TSceneMetrics& metrics = scene.Metrics;
  // Needed before the ruler below, which measures at the pixels per inch set here.
  SetMetrics(metrics, scale);
  TTextRuler ruler(metrics.PixelsPerInch);
  const int32_t labelHeight = ruler.Height(metrics.FontSize);
  const bool axes = style.Axes || style.XLabel || style.YLabel;
  const bool framed = axes || !style.Title.empty();
  // Without axes and title nothing stands beside the map, so it runs to the picture's edges.
  const int32_t pad = framed ? px(kPad) : 0;
  const int32_t width = px(boxWidth), height = px(boxHeight);

  // What the map has of the box: below the title, inside the axes' margins.
  platform::TRect area{pad, pad, width - pad, height - pad};
  int32_t titleTop = pad;
  if (!style.Title.empty()) area.Top += ruler.Height(metrics.TitleFontSize) + metrics.Gap;
  // A label set in the style wins even when empty, which is how a title is left out while the axes
  // stay.
  const std::string xTitle = style.XLabel.value_or(titles.X);
  const std::string yTitle = style.YLabel.value_or(titles.Y);
  if (axes) {
    const int32_t outside = metrics.Line + metrics.Tick + metrics.Gap;
    area.Top += labelHeight / 2;  // the top Y label reaches above the frame
    // From the frame down: line, tick, gap and tick labels, then a gap and the title's line if
    // there is a title.
    area.Bottom -= outside + labelHeight + (xTitle.empty() ? 0 : metrics.Gap + labelHeight);
    if (!yTitle.empty()) area.Left += labelHeight + metrics.Gap;
    area.Left += outside;
  }
  // The Y labels' widths and the last X label's overhang shape the frame
  // that chooses them: a few tries settle it.
  TAxesRoom room;
  // The first try reserves no room for labels, just to learn which ones the axes would get.
  TAxesTry placed = TryFrame(area, extent, style.Aspect, room, axes, scale, ruler, metrics);
  // At most three more tries, as new labels can ask for new room without end; the last try then
  // stands as it is.
  for (int attempt = 0; axes && attempt < 3; ++attempt) {
    TAxesRoom needed;
    for (const TAxisTick& tick : placed.Y)
      needed.Left = std::max(needed.Left, ruler.Width(tick.Label, metrics.FontSize));
    if (!placed.X.empty()) needed.Right = ruler.Width(placed.X.back().Label, metrics.FontSize) / 2;
    // The labels need just the room they were chosen with, so another try would give the same
    // frame.
    if (needed.Left == room.Left && needed.Right == room.Right) break;
    room = needed;
    placed = TryFrame(area, extent, style.Aspect, room, axes, scale, ruler, metrics);
  }
  const platform::TRect& frame = placed.Frame;
  scene.Frame = TMapFrame{frame, extent.MinX, extent.MinY, extent.MaxX, extent.MaxY};

  if (!style.Title.empty()) {
    const int32_t textWidth = ruler.Width(style.Title, metrics.TitleFontSize);
    const int32_t centre = (frame.Left + frame.Right) / 2;
    // Centred over the frame, not the picture, then pushed inside: a text 120 wide about 50 would
    // start at -10 and starts at 0. The inner max keeps clamp's bounds in order when the title is
    // wider than the picture.
    scene.Title = TPlacedText{
        {std::clamp(centre - textWidth / 2, 0, std::max(0, width - textWidth)), titleTop},
        style.Title};
  }

  if (axes) {
    TAxesFrame drawn;
    const int32_t labelTop = frame.Bottom + metrics.Line + metrics.Tick + metrics.Gap;
    for (const TAxisTick& tick : placed.X) {
      // Tick positions are kept relative to the frame, while the label places are in the picture's
      // pixels, hence frame.Left below.
      const auto x = static_cast<int32_t>(std::lround(tick.Position));
      drawn.XTicks.push_back(x);
      drawn.XLabels.push_back(
          {{frame.Left + x - ruler.Width(tick.Label, metrics.FontSize) / 2, labelTop}, tick.Label});
    }
    const int32_t labelRight = frame.Left - metrics.Line - metrics.Tick - metrics.Gap;
    for (const TAxisTick& tick : placed.Y) {
      // Counted upwards from the frame's bottom edge, so the label's row is frame.Bottom - y.
      const auto y = static_cast<int32_t>(std::lround(tick.Position));
      drawn.YTicks.push_back(y);
      // Each label ends at labelRight, whatever its width, so the column is flush with the ticks.
      drawn.YLabels.push_back({{labelRight - ruler.Width(tick.Label, metrics.FontSize),
                                frame.Bottom - y - labelHeight / 2},
                               tick.Label});
    }
    if (!xTitle.empty())
      drawn.XTitle = TPlacedText{
          {std::max(0, (frame.Left + frame.Right) / 2 - ruler.Width(xTitle, metrics.FontSize) / 2),
           labelTop + labelHeight + metrics.Gap},
          xTitle};
    // The Y title beside the widest Y label, wherever true scale put the frame.
    int32_t labelsLeft = labelRight;
    for (const TPlacedText& label : drawn.YLabels) labelsLeft = std::min(labelsLeft, label.At.X);
    // The text's width is used down the page and its height across: the place is that of a title
    // running vertically, centred on the frame's height.
    if (!yTitle.empty())
      drawn.YTitle = TPlacedText{
          {std::max(pad, labelsLeft - metrics.Gap - labelHeight),
           std::max(0, (frame.Top + frame.Bottom) / 2 - ruler.Width(yTitle, metrics.FontSize) / 2)},
          yTitle};
    scene.Axes = std::move(drawn);
  }

  int32_t pictureWidth = width;
  if (parts == TSceneParts::MapAndKey && scene.Map) {
    // The key's column right of the box, its bar beside the map.
    const int32_t keyPad = px(kPad);
    const int32_t titleHeight = style.Units.empty() ? 0 : labelHeight + metrics.Gap;
    // The frame may start too near the picture's top for the units and half the top label, so the
    // bar starts lower if need be.
    const int32_t top = std::max(frame.Top, keyPad + titleHeight + labelHeight / 2);
    // Half the bottom label must stay in the picture; the bar keeps at least one row even when
    // there is no room.
    const int32_t bottom = std::max(std::min(frame.Bottom, height - labelHeight / 2 - 1), top + 1);
    // The returned edge becomes the picture's width, so long labels widen the picture and the map
    // keeps its size.
    pictureWidth = PlaceReadableKey(scene, {width + keyPad, top, bottom, keyPad}, ruler);
  }
  scene.Picture = {0, 0, pictureWidth, height};
  return scene;
}

TMapScene LayOutKeyScene(std::shared_ptr<const TContourMap> map, const TMapStyle& style,
                         int32_t boxWidth, int32_t boxHeight) {
  // The extent and titles passed on are empty because a scene of the key alone has no frame or
  // axes to use them.
  if (ClassicLayout(style))
    return LayOutMapScene(std::move(map), {}, style, {}, boxWidth, boxHeight, TSceneParts::Key);
  const long double scale = style.Dpi > 0 ? style.Dpi / 96.0L : 1.0L;
  TMapScene scene;
  scene.Map = std::move(map);
  scene.Style = style;
  scene.Scale = scale;
  SetMetrics(scene.Metrics, scale);
  const int32_t width = Scaled(boxWidth, scale), height = Scaled(boxHeight, scale);
  scene.Picture = {0, 0, width, height};
  // Without a map there are no levels to show, and the scene is a blank picture of the right size.
  if (!scene.Map) return scene;
  // The bar down the box's left, the units above it, every text inside the box.
  TTextRuler ruler(scene.Metrics.PixelsPerInch);
  const int32_t labelHeight = ruler.Height(scene.Metrics.FontSize);
  const int32_t pad = Scaled(kPad, scale);
  const int32_t titleHeight = style.Units.empty() ? 0 : labelHeight + scene.Metrics.Gap;
  // With a pad of 6, labels 14 high and a gap of 3 the bar starts at 6 + 17 + 7 = 30, which puts
  // the units at 30 - 7 - 14 - 3 = 6, just on the pad.
  const int32_t top = pad + titleHeight + labelHeight / 2;
  const int32_t bottom = std::max(height - pad - labelHeight / 2, top + 1);
  // The box's width is fixed, so texts are cut with dots at its right edge and the column's
  // returned edge is not needed.
  PlaceReadableKey(scene, {pad, top, bottom, pad, width - scene.Metrics.Line}, ruler);
  return scene;
}
