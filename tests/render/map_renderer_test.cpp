// The map renderer against the drawings it replaces: its raster map is the
// reference drawing (DrawContours) wherever the frame lies in the picture,
// its key is the key drawn alone, its layers paint in their order, and its
// vector map covers the pixels its raster map covers.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "contours/contour_map.h"
#include "platform/bitmap.h"
#include "platform/float_errors.h"
#include "render/bands_layer.h"
#include "render/draw_contours.h"
#include "render/draw_key.h"
#include "render/ground_layer.h"
#include "render/map_frame.h"
#include "render/map_renderer.h"
#include "tests/render/contour_sets.h"
#include "tests/render/drawing_outcome.h"

using platform::TBitmap;
using platform::TRect;

namespace {

constexpr TColor kBlack = 0x000000;

QImage Part(const QImage& picture, const TRect& rect) {
  return picture.copy(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// Whether every pixel of picture outside rect is white.
bool WhiteOutside(const QImage& picture, const TRect& rect) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const bool inside = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
      if (!inside && picture.pixel(x, y) != qRgb(255, 255, 255)) return false;
    }
  return true;
}

TMapScene MapScene(const TContourMap& map, const TRect& picture, const TRect& frame,
                   long double minX, long double minY, long double maxX, long double maxY) {
  return {std::make_shared<const TContourMap>(map), picture,
          TMapFrame{frame, minX, minY, maxX, maxY}, std::nullopt};
}

// The frame alone and inside a larger picture, away from its corner.
struct TPlacement {
  int32_t Left, Top, ExtraWidth, ExtraHeight;
};
constexpr TPlacement kPlacements[] = {{0, 0, 0, 0}, {7, 3, 120, 9}, {0, 1, 2, 0}};

// Draws map on a picture with the frame placed as placement says; the
// outcome holds the frame's part of the picture.
TOutcome RenderedPart(const TContourMap& map, int32_t width, int32_t height,
                      const TPlacement& placement, long double minX, long double minY,
                      long double maxX, long double maxY) {
  const TRect picture{0, 0, placement.Left + width + placement.ExtraWidth,
                      placement.Top + height + placement.ExtraHeight};
  const TRect frame{placement.Left, placement.Top, placement.Left + width, placement.Top + height};
  TOutcome whole = Outcome(picture.Width(), picture.Height(), [&](TBitmap& b) {
    MapRenderer().Render(b.Canvas(), MapScene(map, picture, frame, minX, minY, maxX, maxY));
  });
  EXPECT_TRUE(WhiteOutside(whole.Picture, frame));
  return {Part(whole.Picture, frame), whole.Error};
}

void ExpectSameOutcome(const TOutcome& expected, const TOutcome& actual, const std::string& what) {
  EXPECT_EQ(expected.Error, actual.Error) << what;
  EXPECT_TRUE(expected.Picture == actual.Picture) << what;
}

TEST(MapRenderer, RasterMapIsTheReferenceDrawingWhereverTheFrameLies) {
  std::mt19937_64 random(21);
  for (int round = 0; round < 6; ++round) {
    // Traced maps, then soups with triangles beyond the fast fill's reach.
    auto contours = round == 0  ? DefaultContours(9)
                    : round < 3 ? JitteredContours(14, 4 * round, random)
                                : TriangleSoup(40, 500, random);
    const TContourMap map = ToContourMap(*contours);
    for (auto [width, height] : {std::pair{337, 384}, std::pair{31, 17}}) {
      const TOutcome expected =
          Outcome(width, height, [&](TBitmap& b) { DrawContours(*contours, b, 0, 0, 100, 100); });
      for (const TPlacement& placement : kPlacements) {
        const std::string what = "round " + std::to_string(round) + ", " + std::to_string(width) +
                                 "x" + std::to_string(height) + " at " +
                                 std::to_string(placement.Left) + "," +
                                 std::to_string(placement.Top);
        ExpectSameOutcome(expected, RenderedPart(map, width, height, placement, 0, 0, 100, 100),
                          what);
      }
    }
  }
}

// Extents that do not hold a node: the same error after the same triangles.
TEST(MapRenderer, RasterMapFailsAsTheReferenceDrawing) {
  struct Case {
    TNode bad;
    long double minX, minY, maxX, maxY;
  } cases[] = {
      {{5, 5, 0}, 0, 0, 0, 10},         // no width
      {{1.0E10L, 5, 0}, 0, 0, 10, 10},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    auto contours =
        HandMadeContours(MeshOf({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, c.bad}, {{0, 1, 3}, {0, 1, 2}}),
                         {RGB(255, 0, 0), RGB(0, 0, 255)}, {1, 0});
    const TContourMap map = ToContourMap(*contours);
    const TOutcome expected = Outcome(
        20, 20, [&](TBitmap& b) { DrawContours(*contours, b, c.minX, c.minY, c.maxX, c.maxY); });
    ASSERT_TRUE(expected.Error.has_value());
    for (const TPlacement& placement : kPlacements)
      ExpectSameOutcome(expected,
                        RenderedPart(map, 20, 20, placement, c.minX, c.minY, c.maxX, c.maxY),
                        *expected.Error);
  }
}

TEST(MapRenderer, KeyIsTheKeyDrawnAlone) {
  for (int32_t levels : {1, 9, 300}) {
    const TContourMap map = ToContourMap(*DefaultContours(levels));
    for (TKeyLabels labels : {TKeyLabels::Clip, TKeyLabels::Fit}) {
      const std::string what =
          std::to_string(levels) + " levels, " + (labels == TKeyLabels::Fit ? "fitted" : "clipped");
      TBitmap alone(111, 271);
      DrawKey(map.Levels, map.Colors, alone.Canvas(), 111, 271, ffFixed, 5, 3, labels);
      // Beside a map, one pixel in: labels running past the box (300 levels
      // put them all above its top) are cut at its edges as on the bitmap.
      const TRect key{120, 1, 231, 272};
      TBitmap picture(232, 280);
      const TMapScene scene{std::make_shared<const TContourMap>(map),
                            {0, 0, 232, 280},
                            std::nullopt,
                            TKeyFrame{key, ffFixed, 5, 3, labels}};
      MapRenderer().Render(picture.Canvas(), scene);
      EXPECT_TRUE(Part(picture.Image(), key) == alone.Image()) << what;
      EXPECT_TRUE(WhiteOutside(picture.Image(), key)) << what;
    }
  }
}

// Fills the frame's middle in black.
class TBlotLayer : public TMapLayer {
 public:
  void Paint(platform::TCanvas& canvas, const TMapScene& scene) const override {
    const TRect& frame = scene.Frame->Rect;
    canvas.Brush = {kBlack, platform::bsSolid};
    canvas.FillRect({frame.Left + 10, frame.Top + 10, frame.Right - 10, frame.Bottom - 10});
  }
};

TEST(MapRenderer, LaterLayersPaintOverEarlierOnes) {
  const TContourMap map = ToContourMap(*DefaultContours(9));
  const TMapScene scene = MapScene(map, {0, 0, 60, 50}, {5, 5, 55, 45}, 0, 0, 100, 100);
  for (bool blotLast : {false, true}) {
    TMapRenderer renderer;
    renderer.Add(std::make_unique<TGroundLayer>());
    if (!blotLast) renderer.Add(std::make_unique<TBlotLayer>());
    renderer.Add(std::make_unique<TBandsLayer>());
    if (blotLast) renderer.Add(std::make_unique<TBlotLayer>());
    TBitmap bitmap(60, 50);
    renderer.Render(bitmap.Canvas(), scene);
    EXPECT_EQ(bitmap.Pixel(30, 25) == kBlack, blotLast);
    EXPECT_EQ(bitmap.Pixel(30, 25), blotLast ? kBlack : map.Colors.back());
  }
}

// The picture that the renderer records as shapes, played onto an image.
QImage VectorPicture(const TMapScene& scene) {
  QPicture recorded;
  recorded.setBoundingRect(QRect(0, 0, scene.Picture.Width(), scene.Picture.Height()));
  platform::TCanvas canvas(&recorded);
  EXPECT_FALSE(canvas.Raster());
  MapRenderer().Render(canvas, scene);
  canvas.Release();
  QImage image(scene.Picture.Width(), scene.Picture.Height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPicture(0, 0, recorded);
  painter.end();
  return image;
}

// How far an edge of the vector map may lie from the raster map's: half a
// pixel from rounding the corners, a quarter from the seam outline, and a
// pixel that the device smooths between the two sides.
constexpr int kEdgeTolerance = 2;

// Whether colour lies, channel by channel, within the colours of the pixels
// at most kEdgeTolerance from (x, y) in picture: a neighbour's colour, or a
// blend of neighbours' where the device smooths an edge.
bool AmongNeighbours(const QImage& picture, int x, int y, QRgb colour) {
  int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  for (int dy = -kEdgeTolerance; dy <= kEdgeTolerance; ++dy)
    for (int dx = -kEdgeTolerance; dx <= kEdgeTolerance; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= picture.width() || ny >= picture.height()) continue;
      const QRgb neighbour = picture.pixel(nx, ny);
      const int channels[3] = {qRed(neighbour), qGreen(neighbour), qBlue(neighbour)};
      for (int c = 0; c < 3; ++c) {
        low[c] = std::min(low[c], channels[c]);
        high[c] = std::max(high[c], channels[c]);
      }
    }
  const int channels[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
  for (int c = 0; c < 3; ++c)
    if (channels[c] < low[c] || channels[c] > high[c]) return false;
  return true;
}

// Exact corners and the seam outline move a band's edge only a little from
// where the raster map puts it, and nothing spills out of the frame.
TEST(MapRenderer, VectorMapCoversTheRasterMapsPixelsUpToTheEdges) {
  std::mt19937_64 random(4);
  for (int32_t levels : {3, 9}) {
    const TContourMap map = ToContourMap(*JitteredContours(12, levels, random));
    const TRect frame{6, 4, 206, 154};
    const TMapScene scene = MapScene(map, {0, 0, 230, 170}, frame, 0, 0, 100, 100);
    TBitmap raster(230, 170);
    MapRenderer().Render(raster.Canvas(), scene);
    const QImage pixels = raster.Image();
    const QImage vectors = VectorPicture(scene);
    int differing = 0;
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x) {
        if (pixels.pixel(x, y) == vectors.pixel(x, y)) continue;
        ++differing;
        ASSERT_TRUE(AmongNeighbours(vectors, x, y, pixels.pixel(x, y))) << x << ", " << y;
        ASSERT_TRUE(AmongNeighbours(pixels, x, y, vectors.pixel(x, y))) << x << ", " << y;
      }
    EXPECT_TRUE(WhiteOutside(vectors, frame));
    // Only along band edges: far fewer than the frame's pixels.
    EXPECT_LT(differing, frame.Width() * frame.Height() / 10) << levels << " levels";
  }
}

TEST(MapFrame, PlacesPointsInWholePixelsOrExactly) {
  // 32 pixels to the unit both ways, so the exact places are exact.
  const TMapFrame frame{{10, 20, 266, 148}, 0, 0, 8, 4};
  struct Case {
    long double x, y;
    platform::TPoint pixel;
    double exactX, exactY;
  } cases[] = {
      {0, 4, {0, 0}, 0, 0},  // the top-left corner, relative to the frame
      {8, 0, {256, 128}, 256, 128},
      {2.5L, 1, {80, 96}, 80, 96},
      {0.01L, 3.99L, {0, 0}, 0.32, 0.32},
      {0.03L, 0, {1, 128}, 0.96, 128},
      {1.0L / 64, 4 - 1.0L / 64, {0, 0}, 0.5, 0.5},  // halves to even
      {3.0L / 64, 0, {2, 128}, 1.5, 128},
  };
  TBitmap image(1, 1);
  QPicture recorded;
  recorded.setBoundingRect(QRect(0, 0, 1, 1));
  platform::TCanvas vector(&recorded);
  for (const Case& c : cases) {
    const platform::TPoint pixel = frame.Pixel(c.x, c.y);
    EXPECT_EQ(pixel.X, c.pixel.X);
    EXPECT_EQ(pixel.Y, c.pixel.Y);
    const platform::TPointF exact = frame.Exact(c.x, c.y);
    EXPECT_NEAR(exact.X, c.exactX, 1e-12);
    EXPECT_NEAR(exact.Y, c.exactY, 1e-12);
    EXPECT_EQ(frame.At(c.x, c.y, image.Canvas()).X, pixel.X);
    EXPECT_EQ(frame.At(c.x, c.y, vector).X, exact.X);
  }
}

TEST(MapFrame, HasAreaOnlyForFiniteNonEmptyExtents) {
  const long double kHuge = 1.0E4932L;
  struct Case {
    long double minX, minY, maxX, maxY;
    bool area;
  } cases[] = {
      {0, 0, 1, 1, true},           {0, 0, 0, 1, false},
      {0, 0, 1, 0, false},          {1, 0, 0, 1, false},
      {-kHuge, 0, kHuge, 1, false},  // the range overflows
      {0, 0, NAN, 1, false},        {0, -1.0E-30L, 1.0E-30L, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ((TMapFrame{{0, 0, 10, 10}, c.minX, c.minY, c.maxX, c.maxY}.HasArea()), c.area)
        << c.minX << " " << c.minY << " " << c.maxX << " " << c.maxY;
}

// A vector map without area draws nothing rather than NaN shapes.
TEST(MapRenderer, VectorMapWithoutAreaDrawsNothing) {
  const TContourMap map = ToContourMap(*DefaultContours(9));
  const TMapScene scene = MapScene(map, {0, 0, 40, 30}, {0, 0, 40, 30}, 0, 0, 0, 100);
  const QImage vectors = VectorPicture(scene);
  EXPECT_TRUE(WhiteOutside(vectors, {0, 0, 0, 0}));
}

}  // namespace
