// DrawContourMap and the key of a TContourMap against the contour set's own
// drawing: whole pictures compared, and the same errors after the same
// partial picture.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "contours/contour_map.h"
#include "platform/bitmap.h"
#include "platform/float_errors.h"
#include "render/draw_contour_map.h"
#include "render/draw_contours.h"
#include "render/draw_key.h"
#include "render/fast_node_pixels.h"
#include "tests/render/contour_sets.h"
#include "tests/render/drawing_outcome.h"

using platform::TBitmap;

namespace {

void ExpectSameOutcome(const TOutcome& expected, const TOutcome& actual, const std::string& what) {
  EXPECT_EQ(expected.Error, actual.Error) << what;
  EXPECT_TRUE(expected.Picture == actual.Picture) << what;
}

TEST(DrawContourMap, PaintsWhatTheContourSetPaints) {
  std::mt19937_64 random(9);
  for (int32_t levels : {1, 2, 9, 17}) {
    for (auto [width, height] : {std::pair{337, 384}, std::pair{31, 17}, std::pair{1, 1}}) {
      const int32_t side = width == 337 ? 30 : 12;
      auto contours =
          levels == 9 && width == 337 ? DefaultContours(9) : JitteredContours(side, levels, random);
      const TContourMap map = ToContourMap(*contours);
      const std::string what = std::to_string(levels) + " levels on " + std::to_string(width) +
                               "x" + std::to_string(height);
      ExpectSameOutcome(
          Outcome(width, height, [&](TBitmap& b) { DrawContours(*contours, b, 0, 0, 100, 100); }),
          Outcome(width, height, [&](TBitmap& b) { DrawContourMap(map, b, 0, 0, 100, 100); }),
          what);
    }
  }
}

// Nodes the extents do not hold, in draw order: the first corner that fails
// decides the error, and the triangles before it are painted.
TEST(DrawContourMap, FailsLikeTheContourSet) {
  const long double kHuge = 1.0E4932L;
  struct Case {
    TNode bad;
    long double minX, minY, maxX, maxY;
  } cases[] = {
      {{5, 5, 0}, 0, 0, 0, 10},         // no width
      {{5, 5, 0}, 0, 0, 10, 0},         // no height
      {{0, 0, 0}, 0, 0, 0, 0},          // 0 / 0
      {{1.0E10L, 5, 0}, 0, 0, 10, 10},  // beyond 32 bits
      {{5, -1.0E12L, 0}, 0, 0, 10, 10},
      {{kHuge, 5, 0}, -kHuge, 0, 10, 10},  // the difference overflows
      {{5, 5, 0}, -kHuge, 0, kHuge, 10},   // the range overflows
  };
  for (const Case& c : cases) {
    // Element 1 (drawn first) is fine, element 0 holds the bad node.
    auto contours =
        HandMadeContours(MeshOf({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, c.bad}, {{0, 1, 3}, {0, 1, 2}}),
                         {RGB(255, 0, 0), RGB(0, 0, 255)}, {1, 0});
    const TContourMap map = ToContourMap(*contours);
    TOutcome expected = Outcome(
        20, 20, [&](TBitmap& b) { DrawContours(*contours, b, c.minX, c.minY, c.maxX, c.maxY); });
    ASSERT_TRUE(expected.Error.has_value());
    ExpectSameOutcome(
        expected,
        Outcome(20, 20,
                [&](TBitmap& b) { DrawContourMap(map, b, c.minX, c.minY, c.maxX, c.maxY); }),
        *expected.Error);
  }
}

TEST(DrawContourMap, RandomTriangleSoupsPaintAsTheContourSet) {
  std::mt19937_64 random(17);
  for (auto [width, height] : {std::pair{337, 384}, std::pair{50, 20}, std::pair{3, 2}}) {
    for (int round = 0; round < 4; ++round) {
      auto contours = TriangleSoup(40, 700, random);
      if (round == 3) {
        // A node beyond the 32-bit pixel range, first met some hundreds of
        // triangles into the drawing.
        contours->Mesh->AddNode({1.0E12L, 50, 0});
        TLongIntList corners;
        for (int32_t node : {0, 1, 40}) corners.Add(node);
        contours->Mesh->AddElement(corners);
        contours->Bands->Add(0);
        contours->DrawOrder->Add(700);
        TLongIntList order;
        for (int32_t k = 0; k < 701; ++k)
          order.Add(contours->DrawOrder->Items(k < 500 ? k : k == 500 ? 700 : k - 1));
        *contours->DrawOrder = std::move(order);
      }
      const TContourMap map = ToContourMap(*contours);
      const std::string what =
          std::to_string(width) + "x" + std::to_string(height) + " round " + std::to_string(round);
      const TOutcome expected =
          Outcome(width, height, [&](TBitmap& b) { DrawContours(*contours, b, 0, 0, 100, 100); });
      EXPECT_EQ(expected.Error.has_value(), round == 3) << what;
      ExpectSameOutcome(
          expected,
          Outcome(width, height, [&](TBitmap& b) { DrawContourMap(map, b, 0, 0, 100, 100); }),
          what);
    }
  }
}

// A soup of overlapping triangles over the extents 0 .. 100 (a little past
// them too) as a map, in a shuffled draw order; with far != 0 the triangle
// drawn 400th has a corner at (far, 50).
TContourMap SoupMap(std::mt19937_64& random, long double far) {
  auto uniform = [&](long double low, long double high) {
    return std::uniform_real_distribution<long double>(low, high)(random);
  };
  TContourMap map;
  for (int32_t i = 0; i < 40; ++i) map.Nodes.push_back({uniform(-5, 105), uniform(-5, 105), 0});
  map.Values.assign(map.Nodes.size(), 0.0L);
  map.Colors = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9), RGB(200, 100, 50)};
  for (int32_t e = 0; e < 700; ++e) {
    map.Elements.push_back({static_cast<int32_t>(random() % 40),
                            static_cast<int32_t>(random() % 40),
                            static_cast<int32_t>(random() % 40)});
    map.Bands.push_back(static_cast<int32_t>(random() % 5));
    map.DrawOrder.push_back(e);
  }
  std::shuffle(map.DrawOrder.begin(), map.DrawOrder.end(), random);
  if (far != 0.0L) {
    map.Nodes.push_back({far, 50, 0});
    map.Values.push_back(0.0L);
    map.Elements.push_back({0, 1, 40});
    map.Bands.push_back(1);
    map.DrawOrder.insert(map.DrawOrder.begin() + 400, 700);
  }
  return map;
}

// On several threads the same picture, error and canvas as on one: the
// paint order decides the pixels of overlapping triangles, and a triangle
// the fast fill leaves to the canvas, or one whose corner fails, may come
// anywhere in the draw order.
TEST(DrawContourMap, ThreadsPaintAsOneThread) {
  std::mt19937_64 random(23);
  for (auto [width, height] : {std::pair{337, 384}, std::pair{50, 20}, std::pair{3, 2}}) {
    for (const long double far : {0.0L, 1.0E5L, 1.0E12L}) {
      const TContourMap map = SoupMap(random, far);
      auto draw = [&](int32_t threads, TBitmap& b) {
        DrawContourMap(map, b, 0, 0, 100, 100, threads);
      };
      const TOutcome one = Outcome(width, height, [&](TBitmap& b) { draw(1, b); });
      EXPECT_EQ(one.Error.has_value(), far > 1.0E10L);
      for (int32_t threads : {2, 3, 8}) {
        const std::string what = std::to_string(width) + "x" + std::to_string(height) + ", far " +
                                 std::to_string(static_cast<double>(far)) + ", " +
                                 std::to_string(threads) + " threads";
        ExpectSameOutcome(one, Outcome(width, height, [&](TBitmap& b) { draw(threads, b); }), what);
        if (one.Error) continue;
        TBitmap expected(width, height), actual(width, height);
        draw(1, expected);
        draw(threads, actual);
        EXPECT_EQ(expected.Canvas().Pen.Style, actual.Canvas().Pen.Style) << what;
        EXPECT_EQ(expected.Canvas().Brush.Style, actual.Canvas().Brush.Style) << what;
        EXPECT_EQ(expected.Canvas().Brush.Color, actual.Canvas().Brush.Color) << what;
      }
    }
  }
}

// The canvas is left with the pen, brush and colour the last fill set.
TEST(DrawContourMap, LeavesTheCanvasAsTheContourSetDoes) {
  std::mt19937_64 random(3);
  auto contours = TriangleSoup(10, 20, random);
  const TContourMap map = ToContourMap(*contours);
  TBitmap expected(30, 30), actual(30, 30);
  DrawContours(*contours, expected, 0, 0, 100, 100);
  DrawContourMap(map, actual, 0, 0, 100, 100);
  EXPECT_EQ(expected.Canvas().Pen.Style, actual.Canvas().Pen.Style);
  EXPECT_EQ(expected.Canvas().Brush.Style, actual.Canvas().Brush.Style);
  EXPECT_EQ(expected.Canvas().Brush.Color, actual.Canvas().Brush.Color);
}

// Node by node against PlotPixel: the same point or the same error, over
// ordinary, halfway, huge and non-finite coordinates and degenerate extents.
TEST(NodePixels, AreWhatPlotPixelGives) {
  const long double kHuge = 1.0E4932L, kInf = INFINITY, kNaN = NAN;
  std::vector<TNode> nodes = {{0, 0, 0},        {100, 100, 0},    {50, 50, 0},     {-1, 7.5L, 0},
                              {1.0E10L, 0, 0},  {0, -1.0E12L, 0}, {kHuge, 1, 0},   {-kHuge, 1, 0},
                              {kInf, 0, 0},     {0, kNaN, 0},     {0x1p31L, 0, 0}, {-0x1p31L, 0, 0},
                              {12.5L, 87.5L, 0}};
  std::mt19937_64 random(5);
  for (int i = 0; i < 200; ++i) {
    const long double scale = std::ldexp(1.0L, static_cast<int>(random() % 80) - 20);
    nodes.push_back({scale * std::uniform_real_distribution<long double>(-1, 2)(random),
                     scale * std::uniform_real_distribution<long double>(-1, 2)(random), 0});
  }
  struct Extents {
    long double minX, minY, maxX, maxY;
  } extents[] = {{0, 0, 100, 100}, {0, 0, 0, 100},        {0, 0, 100, 0},
                 {0, 0, 0, 0},     {-kHuge, 0, kHuge, 1}, {1.0E-30L, -3, 3.0E-30L, 1.0E20L},
                 {0, 0, kInf, 1}};
  for (const Extents& e : extents) {
    for (auto [width, height] : {std::pair{337, 384}, std::pair{0, 0}, std::pair{2000, 1}}) {
      const TNodePixels pixels(nodes, width, height, e.minX, e.minY, e.maxX, e.maxY);
      for (size_t i = 0; i < nodes.size(); ++i) {
        auto outcome = [&](auto plot) -> std::string {
          try {
            const platform::TPoint p = plot();
            return std::to_string(p.X) + ", " + std::to_string(p.Y);
          } catch (const platform::FloatError& error) {
            return error.what();
          }
        };
        ASSERT_EQ(outcome([&] {
                    return PlotPixel(nodes[i].X, nodes[i].Y, width, height, e.minX, e.minY, e.maxX,
                                     e.maxY);
                  }),
                  outcome([&] { return pixels.At(static_cast<int32_t>(i)); }))
            << "node " << i;
      }
    }
  }
}

TEST(DrawContourMap, KeyIsTheContourSetsKey) {
  for (int32_t levels : {1, 9, 300}) {
    auto contours = DefaultContours(levels);
    const TContourMap map = ToContourMap(*contours);
    ExpectSameOutcome(Outcome(111, 271, [&](TBitmap& b) { DrawKey(*contours, b, ffFixed, 5, 3); }),
                      Outcome(111, 271, [&](TBitmap& b) { DrawKey(map, b, ffFixed, 5, 3); }),
                      std::to_string(levels) + " levels");
  }
}

}  // namespace
