// The layers over the bands: which levels are index lines, the mesh's edges
// and outline, labels that never overlap or turn upside down, and a picture
// that changes with each layer and not at all without one.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "contours/contour_map.h"
#include "platform/bitmap.h"
#include "render/index_levels.h"
#include "render/label_placement.h"
#include "render/label_precision.h"
#include "render/map_labels.h"
#include "render/map_overlay.h"
#include "render/map_renderer.h"
#include "render/place_map_labels.h"
#include "tests/render/contour_sets.h"

namespace {

TLevelRule Interval(long double step, long double base) {
  TLevelRule rule;
  rule.Kind = TLevelRuleKind::Interval;
  rule.Step.Value = step;
  rule.Base.Value = base;
  return rule;
}

struct IndexCase {
  const char* name;
  std::vector<long double> levels;
  int32_t every;
  TLevelRule rule;
  // The expected index into levels, not a level's value.
  int32_t first;
};

TEST(IndexLevels, CountFromTheBaseWithAnIntervalElseFromTheFirstLevel) {
  // With an interval the count is (level - base) / step, and a level is an index line when every
  // divides it. For base 5 and step 10, 55 counts 5, so its index 2 is expected; for base -1000,
  // 1010 counts 201 and 1020 counts 202, so with every at 2 the second comes first. Without an
  // interval, or with every at 0 or 1, the answer is 0.
  const IndexCase cases[] = {
      {"no rule", {10, 20, 30, 40}, 5, TLevelRule{}, 0},
      {"off", {10, 20, 30}, 0, Interval(10, 0), 0},
      {"one is no index", {10, 20, 30}, 1, Interval(10, 0), 0},
      {"first on a multiple", {0, 10, 20}, 5, Interval(10, 0), 0},
      {"starts at 30, index at 50", {30, 40, 50, 60}, 5, Interval(10, 0), 2},
      {"negative levels", {-30, -20, -10, 0}, 5, Interval(10, 0), 3},
      {"base moves the count", {35, 45, 55, 65}, 5, Interval(10, 5), 2},
      {"base on the first level", {35, 45, 55, 65}, 5, Interval(10, 35), 0},
      {"base far below", {1010, 1020}, 2, Interval(10, -1000), 1},
      {"fractional step", {0.3L, 0.4L, 0.5L, 0.6L}, 2, Interval(0.1L, 0), 1},
  };
  for (const IndexCase& c : cases) {
    EXPECT_EQ(FirstIndexLevel(c.levels, c.every, c.rule), c.first) << c.name;
  }
}

TEST(IndexLevels, EveryKthFromTheFirstIndexLevel) {
  std::vector<int32_t> index;
  // Levels before the first index level are not index lines, and the next after 7 is 12, just past
  // the loop.
  for (int32_t k = 0; k < 12; ++k)
    if (IsIndexLevel(k, 5, 2)) index.push_back(k);
  EXPECT_EQ(index, (std::vector<int32_t>{2, 7}));
  // An every of 0 or 1 means no index lines, even for the level that equals first.
  EXPECT_FALSE(IsIndexLevel(0, 0, 0));
  EXPECT_FALSE(IsIndexLevel(0, 1, 0));
}

using TPairSet = std::set<std::array<int32_t, 2>>;

TEST(MapOverlay, MeshEdgesOnceAndTheHullRoundTheOutside) {
  // The default square: four triangles round the centre node 4.
  const TTriangleList triangles = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
  // The four triangles have 12 sides; the four spokes to node 4 are shared by two triangles, which
  // leaves 4 + 4 edges. A set as large as the list shows that no pair is written twice.
  const TNodePairs edges = MeshEdges(triangles);
  EXPECT_EQ(edges.size(), 8u);
  EXPECT_EQ(TPairSet(edges.begin(), edges.end()).size(), 8u);
  const TNodePairs hull = HullEdges(triangles);
  // Sides that belong to one triangle alone. The pairs are ordered, so {3, 0} must come out as the
  // triangle has it and not as {0, 3}.
  const TPairSet expected = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  EXPECT_EQ(TPairSet(hull.begin(), hull.end()), expected);
}

// A smooth field on a jittered grid, traced, with its elements as the mesh.
struct Field {
  // Shared and const, so scenes made from one Field draw the same map and mesh.
  std::shared_ptr<const TContourMap> map;
  std::shared_ptr<const TTriangleList> triangles;
};

// The seed fixes the field. The triangles are copied from the finished map's Elements, so mesh and
// map describe the same elements.
Field MakeField(int32_t side, int32_t levels, uint64_t seed) {
  std::mt19937_64 random(seed);
  auto contours = JitteredContours(side, levels, random);
  auto map = std::make_shared<const TContourMap>(ToContourMap(*contours));
  return {map, std::make_shared<const TTriangleList>(map->Elements)};
}

TMapScene SceneOf(const Field& field, const TMapStyle& style, int32_t width, int32_t height) {
  TMapScene scene;
  scene.Map = field.map;
  scene.Picture = {0, 0, width, height};
  scene.Frame = TMapFrame{{0, 0, width, height}, 0, 0, 100, 100};
  scene.Style = style;
  TMapOverlay overlay;
  overlay.Triangles = field.triangles;
  overlay.FirstIndex = 0;
  // The overlay goes in before the labels, because PlaceMapLabels sees only what the scene holds
  // when it is called.
  scene.Overlay =
      std::make_shared<const TMapOverlay>(CompleteOverlay(overlay, *field.map, style, {}));
  scene.Labels = PlaceMapLabels(scene);
  return scene;
}

QImage Picture(const TMapScene& scene) {
  platform::TBitmap bitmap(scene.Picture.Width(), scene.Picture.Height());
  MapRenderer().Render(bitmap.Canvas(), scene);
  // The copy owns its pixels, so the picture outlives the local bitmap.
  return bitmap.Image().copy();
}

TEST(MapLayers, EachLayerChangesThePictureAndNoneLeavesItAsItWas) {
  const Field field = MakeField(12, 9, 3);
  TMapScene classic;
  classic.Map = field.map;
  classic.Picture = {0, 0, 300, 240};
  classic.Frame = TMapFrame{{0, 0, 300, 240}, 0, 0, 100, 100};
  const QImage plain = Picture(classic);
  // An overlay with every part made, drawn with every layer off.
  TMapStyle all;
  all.Lines = all.Labels = all.Points = all.Mesh = all.Hull = true;
  TMapScene off = SceneOf(field, all, 300, 240);
  // The overlay was made with the full style and stays in the scene. Labels is a member apart from
  // Style, so it is cleared by hand.
  off.Style = TMapStyle{};
  off.Labels = nullptr;
  EXPECT_EQ(Picture(off), plain);

  for (bool TMapStyle::*layer : {&TMapStyle::Lines, &TMapStyle::Labels, &TMapStyle::Points,
                                 &TMapStyle::Mesh, &TMapStyle::Hull}) {
    TMapStyle style;
    style.*layer = true;
    EXPECT_NE(Picture(SceneOf(field, style, 300, 240)), plain);
  }
  // Index lines are thicker than the others.
  TMapStyle lines;
  lines.Lines = true;
  TMapStyle index = lines;
  index.IndexEvery = 2;
  EXPECT_NE(Picture(SceneOf(field, index, 300, 240)), Picture(SceneOf(field, lines, 300, 240)));
}

TEST(MapLabels, NeverOverlapNeverUpsideDownInsideTheFrameAndClearOfTheKey) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    const Field field = MakeField(30, 20, seed);
    TMapStyle style;
    style.Lines = style.Labels = true;
    TMapScene scene = SceneOf(field, style, 500, 400);
    // A key laid over the map's top right corner.
    scene.Key = TKeyFrame{{400, 0, 500, 150}};
    // SceneOf placed labels before there was a key, so they are placed again now that the scene
    // has one.
    scene.Labels = PlaceMapLabels(scene);
    ASSERT_TRUE(scene.Labels);
    const std::vector<TMapLabel>& labels = scene.Labels->Labels;
    EXPECT_GT(labels.size(), 5u) << seed;
    // BoxesOverlap takes four corners, as a turned label's box needs, so the key's rectangle is
    // spelled out the same way.
    const std::array<TPixelPoint, 4> key = {TPixelPoint{400, 0}, TPixelPoint{500, 0},
                                            TPixelPoint{500, 150}, TPixelPoint{400, 150}};
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_GT(labels[i].Angle, -90) << seed;
      EXPECT_LE(labels[i].Angle, 90) << seed;
      EXPECT_FALSE(BoxesOverlap(labels[i].Box, key)) << seed << " label " << i;
      for (const TPixelPoint& p : labels[i].Box) {
        EXPECT_GE(p.X, 0);
        EXPECT_LE(p.X, 500);
        EXPECT_GE(p.Y, 0);
        EXPECT_LE(p.Y, 400);
      }
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(BoxesOverlap(labels[i].Box, labels[j].Box))
            << seed << " labels " << j << " and " << i;
    }
    // Each label cuts its line: as many gaps as labels.
    size_t gaps = 0;
    for (const TLineGaps& line : scene.Labels->Gaps) gaps += line.size();
    EXPECT_EQ(gaps, labels.size());
  }
}

TEST(MapLabels, OnlyIndexLinesWithIndexContours) {
  const Field field = MakeField(30, 20, 9);
  TMapStyle style;
  style.Lines = style.Labels = true;
  style.IndexEvery = 4;
  const TMapScene scene = SceneOf(field, style, 500, 400);
  ASSERT_TRUE(scene.Labels);
  ASSERT_FALSE(scene.Labels->Labels.empty());
  // A label carries text, so the index levels are written with the map's own decimals and compared
  // as text.
  std::set<std::string> allowed;
  const int32_t decimals = LevelDecimals(field.map->Levels);
  for (int32_t k = 0; k < field.map->LevelCount(); k += 4)
    allowed.insert(FormatLevel(field.map->Levels[k], decimals));
  for (const TMapLabel& label : scene.Labels->Labels)
    EXPECT_TRUE(allowed.count(label.Text)) << label.Text;
  const std::vector<TContourLine>& lines = *scene.Overlay->Lines;
  // Gaps runs parallel to the overlay's lines. A gap in a line without a label would leave it
  // broken for nothing.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].Level % 4 != 0) {
      EXPECT_TRUE(scene.Labels->Gaps[i].empty());
    }
}

TEST(MapLabels, NoneWithoutTheLabelsSwitchOrWithoutArea) {
  const Field field = MakeField(10, 5, 2);
  TMapStyle style;
  style.Lines = true;
  EXPECT_FALSE(SceneOf(field, style, 200, 200).Labels);
  style.Labels = true;
  TMapScene flat = SceneOf(field, style, 200, 200);
  // A frame of no width has no scale from data to pixels. The labels already in the scene were
  // placed for the old frame, so PlaceMapLabels runs again.
  flat.Frame->MaxX = flat.Frame->MinX;
  EXPECT_FALSE(PlaceMapLabels(flat));
}

}  // namespace
