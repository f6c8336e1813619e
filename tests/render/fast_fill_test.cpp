// FastFillTriangle (and its row-by-row form) against the canvas's own
// polygon fill: whole pictures compared after every triangle, over random
// triangles of every kind.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <random>
#include <sstream>
#include <string>

#include "containers/lists.h"
#include "platform/bitmap.h"
#include "render/fast_fill.h"

using platform::TBitmap;
using platform::TColor;
using platform::TPoint;
using TCorners = std::array<TPoint, 3>;

namespace {

std::string Describe(const TCorners& c) {
  std::ostringstream text;
  for (const TPoint& p : c) text << "(" << p.X << ", " << p.Y << ") ";
  return text.str();
}

// Fills each triangle through the canvas on one bitmap and through
// FastFillTriangle on another; the pictures must agree after every one.
class TFillComparison {
 public:
  TFillComparison(int32_t width, int32_t height)
      : canvasFilled_(width, height), fastFilled_(width, height), rowByRowFilled_(width, height) {}

  ::testing::AssertionResult Fill(const TCorners& corners, TColor color) {
    platform::TCanvas& canvas = canvasFilled_.Canvas();
    canvas.Pen.Style = platform::psClear;
    canvas.Brush.Style = platform::bsSolid;
    canvas.Brush.Color = color;
    canvas.Polygon(corners);
    FastFillTriangle(fastFilled_.Pixels(), corners, platform::PixelWord(color));
    FastFillTriangleRowByRow(rowByRowFilled_.Pixels(), corners, platform::PixelWord(color));
    const QImage& expected = canvasFilled_.Image();
    if (expected == fastFilled_.Image() && expected == rowByRowFilled_.Image())
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Describe(corners) << "on " << canvasFilled_.Width() << "x" << canvasFilled_.Height()
           << FirstDifference(fastFilled_) << FirstDifference(rowByRowFilled_);
  }

 private:
  std::string FirstDifference(const TBitmap& filled) const {
    for (int y = 0; y < canvasFilled_.Height(); ++y)
      for (int x = 0; x < canvasFilled_.Width(); ++x)
        if (canvasFilled_.Pixel(x, y) != filled.Pixel(x, y))
          return "; first difference at pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                 ")";
    return "; none";
  }

  TBitmap canvasFilled_;
  TBitmap fastFilled_;
  TBitmap rowByRowFilled_;
};

// Random triangles of one kind around a width x height bitmap.
class TTriangleSource {
 public:
  TTriangleSource(uint64_t seed, int32_t width, int32_t height)
      : random_(seed), width_(width), height_(height) {}

  int32_t Uniform(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random_);
  }
  TPoint Near(int32_t margin) {
    return {Uniform(-margin, width_ + margin), Uniform(-margin, height_ + margin)};
  }
  TColor Color() { return static_cast<TColor>(random_() & 0xFFFFFF); }

  TCorners Next(int kind) {
    switch (kind) {
      case 0:  // corners on or near the bitmap
        return {Near(3), Near(3), Near(3)};
      case 1: {  // sub-pixel: corners at most 2 pixels apart
        TPoint a = Near(2);
        return {a, Offset(a, 2), Offset(a, 2)};
      }
      case 2: {  // degenerate: three points on a line, repeats included
        TPoint a = Near(5);
        TPoint d{Uniform(-7, 7), Uniform(-7, 7)};
        int32_t s = Uniform(-4, 4), t = Uniform(-4, 4);
        return {a, {a.X + s * d.X, a.Y + s * d.Y}, {a.X + t * d.X, a.Y + t * d.Y}};
      }
      case 3: {  // long thin slivers and very shallow or steep edges
        TPoint a = Near(width_ + height_);
        TPoint b = Near(width_ + height_);
        return {a, b, Offset(Uniform(0, 1) ? a : b, 1)};
      }
      case 4:  // far off the bitmap, out to the fast fill's reach
        return {Far(), Far(), Near(2)};
      default:  // anywhere within reach
        return {Far(), Far(), Far()};
    }
  }

 private:
  TPoint Offset(TPoint p, int32_t by) { return {p.X + Uniform(-by, by), p.Y + Uniform(-by, by)}; }
  TPoint Far() {
    return {Uniform(-kFastFillReach, kFastFillReach), Uniform(-kFastFillReach, kFastFillReach)};
  }

  std::mt19937_64 random_;
  int32_t width_, height_;
};

TEST(FastFillTriangle, SetsTheCanvasFillsPixels) {
  constexpr int kKinds = 6;
  int seed = 1;
  for (auto [width, height] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{7, 5}, std::pair{40, 30},
                               std::pair{64, 17}, std::pair{9, 70}}) {
    for (int kind = 0; kind < kKinds; ++kind) {
      TFillComparison comparison(width, height);
      TTriangleSource source(seed++, width, height);
      for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(comparison.Fill(source.Next(kind), source.Color())) << "kind " << kind;
    }
  }
}

// Hand-picked: the corners and edges of the bitmap, a one-pixel square's
// halves, edges through pixel centres, the reach's limits.
TEST(FastFillTriangle, HandPickedCases) {
  const int32_t R = kFastFillReach;
  const TCorners cases[] = {
      {{{0, 0}, {10, 0}, {0, 10}}},     {{{10, 0}, {10, 10}, {0, 10}}},
      {{{0, 0}, {1, 0}, {0, 1}}},       {{{1, 0}, {1, 1}, {0, 1}}},
      {{{0, 0}, {1, 1}, {0, 1}}},       {{{0, 0}, {10, 10}, {20, 0}}},
      {{{5, 5}, {5, 5}, {5, 5}}},       {{{0, 0}, {3, 9}, {1, 3}}},
      {{{-5, -5}, {15, 15}, {-5, 15}}}, {{{-R, -R}, {R, -R}, {0, R}}},
      {{{-R, 0}, {R, 1}, {R, 0}}},      {{{0, -R}, {1, R}, {0, R}}},
      {{{10, 0}, {10, 10}, {11, 5}}},   {{{9, 0}, {10, 10}, {11, 0}}},
      {{{0, 3}, {10, 4}, {0, 5}}},
  };
  for (const TCorners& corners : cases) {
    TFillComparison comparison(10, 10);
    EXPECT_TRUE(comparison.Fill(corners, RGB(200, 30, 7)));
  }
}

}  // namespace
