/*
 * Checks the rectangles and text positions that LayOutMapScene and LayOutKeyScene work out from a
 * map, a style and a size, without drawing the scene. MapOf makes a map with no more than levels,
 * colours and a value range. The scene's optional parts tell which layout was chosen: Key with the
 * classic style, ReadableKey with a publishable one. To check texts for overlap, the tests measure
 * them again on a small bitmap, which must first be given the scene's own font metrics.
 */
#include "render/map_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "render/picture_sizes.h"

namespace {

// Spreads the levels evenly and strictly inside the range: 9 levels from 0 to 1000 are 100, 200
// ... 900, since the range is cut into levelCount + 1 parts. Values holds just the two ends, which
// gives the map its data range.
std::shared_ptr<const TContourMap> MapOf(int levelCount, long double low, long double high) {
  auto map = std::make_shared<TContourMap>();
  for (int i = 0; i < levelCount; ++i)
    map->Levels.push_back(low + (high - low) * (i + 1) / (levelCount + 1));
  // One colour more than there are levels, because n levels part the range into n + 1 bands.
  map->Colors.assign(levelCount + 1, platform::clBlack);
  map->Values = {low, high};
  return map;
}

// The order is MinX, MaxX, MinY, MaxY: 30000 wide by 33000 high, a ratio of 0.909.
const TDataExtent kSurvey{730000, 760000, 4040000, 4073000};

// The comparisons are strict, so boxes that share just an edge do not overlap: right 10 against
// left 10 is apart.
bool Overlap(const platform::TRect& a, const platform::TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST(LayOutMapScene, AClassicStyleGivesTheClassicPicture) {
  const auto map = MapOf(9, 0, 1000);
  const TMapScene scene = LayOutMapScene(map, kSurvey, {}, {}, 337, 384);
  ASSERT_TRUE(scene.Frame && scene.Key);
  // The map's width, the key and one pixel on both sides of the key for its bevel, which is why
  // the key starts at 338 and at top 1.
  EXPECT_EQ(scene.Picture.Right, 337 + kKeyWidth + 2);
  EXPECT_EQ(scene.Picture.Bottom, 384);
  EXPECT_EQ(scene.Frame->Rect.Left, 0);
  EXPECT_EQ(scene.Frame->Rect.Right, 337);
  EXPECT_EQ(scene.Frame->Rect.Bottom, 384);
  EXPECT_EQ(scene.Key->Rect.Left, 338);
  EXPECT_EQ(scene.Key->Rect.Top, 1);
  EXPECT_FALSE(scene.Axes || scene.Title || scene.ReadableKey);
  // A short map: the key column is as high as the key and its bevel.
  EXPECT_EQ(LayOutMapScene(map, kSurvey, {}, {}, 40, 20).Picture.Bottom, kKeyHeight + 2);
  // The key alone is the fixed key whatever the style.
  TMapStyle styled;
  styled.Axes = true;
  styled.Dpi = 300;
  const TMapScene key = LayOutMapScene(map, kSurvey, styled, {}, 337, 384, TSceneParts::Key);
  // Alone, the key has no bevel around it, so the 2 extra pixels are not added.
  EXPECT_EQ(key.Picture.Width(), kKeyWidth);
  EXPECT_EQ(key.Picture.Height(), kKeyHeight);
  EXPECT_FALSE(key.Frame || key.ReadableKey);
}

TEST(LayOutMapScene, EqualAspectKeepsTheDataProportions) {
  const struct {
    const char* what;
    TDataExtent extent;
    int width, height;
  } cases[] = {
      {"survey", kSurvey, 337, 384},
      {"wide", {0, 100, 0, 1}, 600, 400},
      {"tall", {0, 1, 0, 50}, 600, 400},
      {"square in wide", {0, 1, 0, 1}, 900, 300},
      {"huge offsets", {1e15L, 2e15L, -3e15L, -1e15L}, 500, 500},
  };
  for (const auto& c : cases)
    for (const bool axes : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (axes ? " with axes" : ""));
      TMapStyle style;
      style.Aspect = TAspect::Equal;
      style.Axes = axes;
      const TMapScene scene =
          LayOutMapScene(MapOf(9, 0, 1), c.extent, style, {}, c.width, c.height);
      ASSERT_TRUE(scene.Frame);
      const platform::TRect& rect = scene.Frame->Rect;
      const long double dataRatio =
          (c.extent.MaxX - c.extent.MinX) / (c.extent.MaxY - c.extent.MinY);
      // For the survey without axes the width 337 is the limit: the height is 337 * 1.1 = 370.7,
      // so 371, and 337 / 371 is 0.08% off the data's ratio, within the allowed 1 / 337.
      const long double ratio = static_cast<long double>(rect.Width()) / rect.Height();
      // Within the rounding of a side to whole pixels.
      EXPECT_NEAR(ratio / dataRatio, 1.0L, 1.0L / std::min(rect.Width(), rect.Height()) + 1e-9L);
      EXPECT_GE(rect.Left, 0);
      EXPECT_GE(rect.Top, 0);
      EXPECT_LE(rect.Right, c.width);
      EXPECT_LE(rect.Bottom, c.height);
      // The map touches two opposite sides of what it has unless axes take margins.
      if (!axes) {
        EXPECT_TRUE((rect.Left == 0 && rect.Right == c.width) ||
                    (rect.Top == 0 && rect.Bottom == c.height));
      }
    }
}

TEST(LayOutMapScene, DegenerateExtentsFillTheBox) {
  TMapStyle style;
  style.Aspect = TAspect::Equal;
  // An extent without width or height has no usable ratio, being 0 or a division by zero, so the
  // equal aspect gives way and the map takes the whole box.
  for (const TDataExtent extent :
       {TDataExtent{5, 5, 0, 10}, TDataExtent{0, 10, 3, 3}, TDataExtent{0, 0, 0, 0}}) {
    const TMapScene scene = LayOutMapScene(MapOf(3, 0, 1), extent, style, {}, 300, 200);
    ASSERT_TRUE(scene.Frame);
    EXPECT_EQ(scene.Frame->Rect.Width(), 300);
    EXPECT_EQ(scene.Frame->Rect.Height(), 200);
  }
}

TEST(LayOutMapScene, AxesLabelsAreWrittenInFullAndNeverOverlap) {
  TMapStyle style;
  style.Axes = true;
  style.Title = "Test survey";
  for (const auto& [width, height] : {std::pair{337, 384}, {800, 600}, {120, 90}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const TMapScene scene = LayOutMapScene(MapOf(4, -400, 1200), kSurvey, style,
                                           {"Easting", "Northing"}, width, height);
    ASSERT_TRUE(scene.Axes && scene.Frame && scene.Title);
    const TAxesFrame& axes = *scene.Axes;
    EXPECT_FALSE(axes.XLabels.empty());
    EXPECT_FALSE(axes.YLabels.empty());
    // Coordinates such as 4040000 must be written out, so neither letter of an exponent may
    // appear.
    for (const auto* labels : {&axes.XLabels, &axes.YLabels})
      for (const TPlacedText& label : *labels)
        EXPECT_EQ(label.Text.find_first_of("eE"), std::string::npos) << label.Text;
    // Neighbouring labels' boxes, measured as the layout measures them.
    platform::TBitmap ruler(1, 1);
    ruler.Canvas().Font.Size = scene.Metrics.FontSize;
    const int32_t h = ruler.Canvas().TextHeight("0");
    auto box = [&](const TPlacedText& t) {
      return platform::TRect{t.At.X, t.At.Y, t.At.X + ruler.Canvas().TextWidth(t.Text), t.At.Y + h};
    };
    for (const auto* labels : {&axes.XLabels, &axes.YLabels})
      for (size_t i = 1; i < labels->size(); ++i)
        EXPECT_FALSE(Overlap(box((*labels)[i - 1]), box((*labels)[i])))
            << (*labels)[i - 1].Text << " / " << (*labels)[i].Text;
    // The title sits above the map, the axis titles are the data's columns.
    EXPECT_LT(scene.Title->At.Y + h, scene.Frame->Rect.Top);
    ASSERT_TRUE(axes.XTitle && axes.YTitle);
    EXPECT_EQ(axes.XTitle->Text, "Easting");
    EXPECT_EQ(axes.YTitle->Text, "Northing");
    // Everything inside the picture.
    for (const auto* labels : {&axes.XLabels, &axes.YLabels})
      for (const TPlacedText& label : *labels) {
        EXPECT_GE(label.At.X, 0) << label.Text;
        EXPECT_LE(box(label).Bottom, scene.Picture.Bottom) << label.Text;
      }
  }
}

TEST(LayOutMapScene, StyleLabelsReplaceTheColumnTitles) {
  TMapStyle style;
  style.XLabel = "Easting (m)";
  const TMapScene scene = LayOutMapScene(MapOf(4, 0, 1), kSurvey, style, {"E", "N"}, 337, 384);
  ASSERT_TRUE(scene.Axes);  // an axis title asks for the axes
  EXPECT_EQ(scene.Axes->XTitle->Text, "Easting (m)");
  // Just XLabel is set, so the y axis keeps the column title.
  EXPECT_EQ(scene.Axes->YTitle->Text, "N");
}

TEST(LayOutMapScene, ReadableKeyLabelsAreReadableAndApartAtAnyLevelCount) {
  TMapStyle style;
  style.Units = "Elevation (m)";
  for (const int levels : {1, 9, 30, 200}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    const TMapScene scene = LayOutMapScene(MapOf(levels, -400, 1200), kSurvey, style, {}, 337, 384);
    ASSERT_TRUE(scene.ReadableKey && scene.Frame);
    const TReadableKeyFrame& key = *scene.ReadableKey;
    platform::TBitmap ruler(1, 1);
    ruler.Canvas().Font.Size = scene.Metrics.FontSize;
    const int32_t h = ruler.Canvas().TextHeight("0");
    EXPECT_GE(h, 8);
    // Both ends of the data range are labelled, so even one level gives two labels.
    ASSERT_GE(key.Labels.size(), 2u);
    EXPECT_EQ(key.Labels.front().Text, "-400");
    EXPECT_EQ(key.Labels.back().Text, "1200");
    // Labels run from the lowest value up while Y grows downwards, so the earlier of two
    // neighbours has the larger Y, by at least one text height.
    for (size_t i = 1; i < key.Labels.size(); ++i)
      EXPECT_GE(key.Labels[i - 1].At.Y - key.Labels[i].At.Y, h)
          << key.Labels[i - 1].Text << " / " << key.Labels[i].Text;
    ASSERT_TRUE(key.Title);
    // The + 1 lets the title's lower edge touch the top label's upper edge.
    EXPECT_LT(key.Title->At.Y + h, key.Labels.back().At.Y + 1);
    EXPECT_GE(key.Title->At.Y, 0);
    // The key lies right of the map's box, inside the picture.
    EXPECT_GE(key.Bar.Left, 337);
    EXPECT_LE(key.Bar.Bottom, scene.Picture.Bottom);
    for (const TPlacedText& label : key.Labels)
      EXPECT_LE(label.At.X + ruler.Canvas().TextWidth(label.Text), scene.Picture.Right);
  }
}

TEST(LayOutMapScene, APrintResolutionScalesEveryLength) {
  TMapStyle style;
  style.Axes = true;
  const TMapScene screen = LayOutMapScene(MapOf(9, 0, 1000), kSurvey, style, {}, 337, 384);
  style.Dpi = 300;
  const TMapScene print = LayOutMapScene(MapOf(9, 0, 1000), kSurvey, style, {}, 337, 384);
  // 384 * 300 / 96 is 1200 exactly, while 337 gives 1053.125, which rounds to the 1053 expected
  // for the map alone.
  EXPECT_EQ(print.Picture.Height(), 1200);
  EXPECT_NEAR(print.Picture.Width(), screen.Picture.Width() * 300 / 96.0, 12);
  EXPECT_EQ(print.Metrics.PixelsPerInch, 300);
  // One pixel at 96 dpi becomes 3.125 and rounds to 3.
  EXPECT_EQ(print.Metrics.Line, 3);
  EXPECT_NEAR(print.Frame->Rect.Width(), screen.Frame->Rect.Width() * 300 / 96.0, 12);
  EXPECT_NEAR(print.Frame->Rect.Height(), screen.Frame->Rect.Height() * 300 / 96.0, 12);
  // The map alone at 300 dpi: the box's pixels scaled.
  style.Axes = false;
  const TMapScene map =
      LayOutMapScene(MapOf(9, 0, 1000), kSurvey, style, {}, 337, 384, TSceneParts::Map);
  EXPECT_EQ(map.Picture.Width(), 1053);
  EXPECT_EQ(map.Frame->Rect.Width(), 1053);
  EXPECT_EQ(map.Frame->Rect.Height(), 1200);
}

}  // namespace

namespace {

// The box a placed text covers, measured in the scene's font.
platform::TRect TextBox(const TPlacedText& text, const TMapScene& scene) {
  // Nothing is drawn here; one pixel is enough to have a canvas to measure on.
  platform::TBitmap ruler(1, 1);
  // Text measured without the scene's resolution would not match the layout when Dpi is set, as in
  // the 192 dpi case.
  ruler.Canvas().Font.PixelsPerInch = scene.Metrics.PixelsPerInch;
  ruler.Canvas().Font.Size = scene.Metrics.FontSize;
  // An empty text is measured as "0", so its box still has a height.
  return {text.At.X, text.At.Y, text.At.X + ruler.Canvas().TextWidth(text.Text),
          text.At.Y + ruler.Canvas().TextHeight(text.Text.empty() ? "0" : text.Text)};
}

}  // namespace

TEST(LayOutKeyScene, AClassicStyleGivesTheFixedKey) {
  const TMapScene key = LayOutKeyScene(MapOf(9, 0, 1000), {}, kKeyWidth, kKeyHeight);
  ASSERT_TRUE(key.Key);
  EXPECT_FALSE(key.ReadableKey || key.Frame);
  EXPECT_EQ(key.Picture.Width(), kKeyWidth);
  EXPECT_EQ(key.Picture.Height(), kKeyHeight);
}

TEST(LayOutKeyScene, TheReadableKeyFitsTheBoxAtAnyLevelCount) {
  struct TCase {
    int Levels;
    long double Low, High;
    std::string Units;
    int32_t Dpi;
  };
  const std::vector<TCase> cases = {
      {1, -400, 1200, "m", 0},
      {9, 0, 1000, "Elevation (m)", 0},
      {30, -400, 1200, "", 96},
      {200, -400, 1200, "metres above sea level, surveyed 2024", 0},
      {200, -1.5e12L, 3.25e13L, "ppm", 0},
      {30, 0.001L, 0.002L, "Concentration in micrograms per litre", 192},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Levels) + " levels, units '" + c.Units + "', dpi " +
                 std::to_string(c.Dpi));
    TMapStyle style;
    style.Axes = true;  // any publishable style
    style.Units = c.Units;
    style.Dpi = c.Dpi;
    const TMapScene scene =
        LayOutKeyScene(MapOf(c.Levels, c.Low, c.High), style, kKeyWidth, kKeyHeight);
    ASSERT_TRUE(scene.ReadableKey);
    EXPECT_FALSE(scene.Key || scene.Frame);
    // 192 dpi gives a scale of 2, so the box and the least text height of 8 pixels both double; a
    // Dpi of 0 keeps the scale at 1.
    const long double scale = c.Dpi > 0 ? c.Dpi / 96.0L : 1.0L;
    EXPECT_EQ(scene.Picture.Width(), std::lround(kKeyWidth * scale));
    EXPECT_EQ(scene.Picture.Height(), std::lround(kKeyHeight * scale));
    const TReadableKeyFrame& key = *scene.ReadableKey;
    // The bar inside the box; the data's ends labelled, lowest at the bottom.
    EXPECT_GE(key.Bar.Left, 0);
    EXPECT_GE(key.Bar.Top, 0);
    EXPECT_LE(key.Bar.Bottom, scene.Picture.Bottom);
    ASSERT_GE(key.Labels.size(), 2u);
    EXPECT_GT(key.Labels.front().At.Y, key.Labels.back().At.Y);
    // Every text readable, inside the box, and no two overlapping.
    std::vector<platform::TRect> boxes;
    for (const TPlacedText& label : key.Labels) boxes.push_back(TextBox(label, scene));
    // The title joins the labels' boxes, so the loop also checks it against them.
    if (key.Title) boxes.push_back(TextBox(*key.Title, scene));
    EXPECT_EQ(key.Title.has_value(), !c.Units.empty());
    for (size_t i = 0; i < boxes.size(); ++i) {
      const platform::TRect& box = boxes[i];
      EXPECT_GE(box.Height(), 8 * scale);
      EXPECT_GE(box.Left, 0);
      EXPECT_GE(box.Top, 0);
      EXPECT_LE(box.Right, scene.Picture.Right);
      EXPECT_LE(box.Bottom, scene.Picture.Bottom);
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(box, boxes[j])) << i << " / " << j;
    }
    // Long units are cut with dots, short ones written in full.
    if (key.Title) {
      const std::string& shown = key.Title->Text;
      if (shown != c.Units) {
        // A shorter text would make size() - 3 wrap round, as it is unsigned.
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        // rfind with position 0 can match at the start alone, so this asks whether the shown text
        // without its dots begins the units.
        EXPECT_EQ(c.Units.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
      }
    }
  }
  // A short box still keeps every text inside.
  TMapStyle style;
  // Units ask for the readable key; a default style would give the fixed one.
  style.Units = "metres";
  const TMapScene tiny = LayOutKeyScene(MapOf(9, 0, 1000), style, 30, 20);
  ASSERT_TRUE(tiny.ReadableKey);
  for (const TPlacedText& label : tiny.ReadableKey->Labels)
    EXPECT_LE(TextBox(label, tiny).Right, tiny.Picture.Right) << label.Text;
}
