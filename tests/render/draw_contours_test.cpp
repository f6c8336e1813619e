#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap.h"
#include "platform/float_errors.h"
#include "render/draw_contours.h"
#include "tests/render/contour_sets.h"

using platform::TBitmap;
using platform::TPoint;

namespace {

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kWhite = RGB(255, 255, 255);

int CountPixels(TBitmap& bitmap, TColor color) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.Pixel(x, y) == color;
  return count;
}

TEST(PlotPixel, MapsTheDataBoxOntoTheWholeBitmap) {
  struct Case {
    long double x, y;
    int32_t px, py;
  } cases[] = {
      {0, 0, 0, 384}, {100, 0, 337, 384}, {100, 100, 337, 0},
      {0, 100, 0, 0}, {50, 50, 168, 192},  // 168.5 rounds to the even 168
  };
  for (const Case& c : cases) {
    TPoint p = PlotPixel(c.x, c.y, 337, 384, 0, 0, 100, 100);
    EXPECT_EQ(p.X, c.px) << static_cast<double>(c.x);
    EXPECT_EQ(p.Y, c.py) << static_cast<double>(c.y);
  }
}

TEST(PlotPixel, RoundsHalvesToEven) {
  // On 5 x 5 pixels over 0 .. 10, x = 1, 3, 5, 7 fall on 0.5, 1.5, 2.5, 3.5.
  const int32_t expected[] = {0, 2, 2, 4};
  for (int i = 0; i < 4; ++i) {
    long double x = 1 + 2 * i;
    TPoint p = PlotPixel(x, 10 - x, 5, 5, 0, 0, 10, 10);
    EXPECT_EQ(p.X, expected[i]);
    EXPECT_EQ(p.Y, expected[i]);
  }
  // Negative halves too, for nodes left of MinX.
  EXPECT_EQ(PlotPixel(-1, 0, 5, 5, 0, 0, 10, 10).X, 0);
  EXPECT_EQ(PlotPixel(-3, 0, 5, 5, 0, 0, 10, 10).X, -2);
}

TEST(PlotPixel, FailuresRaiseTheFloatingPointErrors) {
  const long double kHuge = 1.0E4932L;
  struct Case {
    long double x, y, minX, minY, maxX, maxY;
    const char* message;
  } cases[] = {
      {7, 0, 5, 0, 5, 10, platform::kZeroDivideMessage},      // no width
      {5, 0, 5, 0, 5, 10, platform::kInvalidOpMessage},       // 0 / 0
      {0, 7, 0, 5, 10, 5, platform::kZeroDivideMessage},      // no height
      {1.0E10L, 0, 0, 0, 1, 1, platform::kInvalidOpMessage},  // beyond 32 bits
      {-1.0E10L, 0, 0, 0, 1, 1, platform::kInvalidOpMessage},
      {0, 0, -kHuge, 0, kHuge, 1, platform::kOverflowMessage},  // the range overflows
      {kHuge, 0, -kHuge, 0, 1, 1, platform::kOverflowMessage},  // the difference overflows
  };
  for (const Case& c : cases) {
    try {
      PlotPixel(c.x, c.y, 337, 384, c.minX, c.minY, c.maxX, c.maxY);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const platform::FloatError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// The square split along either diagonal, on bitmaps of odd and even
// sizes: every pixel gets one of the two colours, none stays white.
TEST(FillTriangle, TwoTrianglesOfASquareLeaveNoSeam) {
  const std::array<long double, 4> X = {0, 100, 100, 0}, Y = {0, 0, 100, 100};
  for (auto [width, height] : {std::pair{337, 384}, std::pair{8, 8}, std::pair{101, 37}}) {
    for (int diagonal = 0; diagonal < 2; ++diagonal) {
      TBitmap bitmap(width, height);
      int a = diagonal, b = diagonal + 1, c = diagonal + 2, d = (diagonal + 3) % 4;
      FillTriangle(bitmap, {X[a], X[b], X[c]}, {Y[a], Y[b], Y[c]}, kRed, 0, 0, 100, 100);
      FillTriangle(bitmap, {X[a], X[c], X[d]}, {Y[a], Y[c], Y[d]}, kBlue, 0, 0, 100, 100);
      EXPECT_EQ(CountPixels(bitmap, kWhite), 0)
          << width << "x" << height << " diagonal " << diagonal;
      EXPECT_GT(CountPixels(bitmap, kRed), 0);
      EXPECT_GT(CountPixels(bitmap, kBlue), 0);
    }
  }
}

// Half of the square triangulated, the pixel triangle (0, 0), (0, 40),
// (40, 40): the other half stays white; only pixels whose centres lie on the
// diagonal may go either way.
TEST(FillTriangle, PaintsNothingOutsideTheTriangle) {
  TBitmap bitmap(40, 40);
  FillTriangle(bitmap, {0, 100, 0}, {0, 0, 100}, kRed, 0, 0, 100, 100);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (x != y) {
        EXPECT_EQ(bitmap.Pixel(x, y), x < y ? kRed : kWhite) << x << "," << y;
      }
}

TEST(DrawContours, DefaultDataFillsTheSquareBlueToRed) {
  auto contours = DefaultContours(9);
  TBitmap bitmap(337, 384);
  DrawContours(*contours, bitmap, 0, 0, 100, 100);
  TColor blue = contours->Colors->First(), red = contours->Colors->Last();
  EXPECT_EQ(CountPixels(bitmap, kWhite), 0);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{336, 0}, std::pair{0, 383}, std::pair{336, 383}})
    EXPECT_EQ(bitmap.Pixel(x, y), blue) << x << "," << y;
  EXPECT_EQ(bitmap.Pixel(168, 192), red);
  EXPECT_EQ(bitmap.Pixel(167, 191), red);
}

TEST(DrawContours, AMeshWithoutElementsLeavesTheBitmapWhite) {
  auto contours = HandMadeContours(MeshOf({{0, 0, 0}, {1, 1, 0}}, {}), {}, {});
  TBitmap bitmap(30, 20);
  DrawContours(*contours, bitmap, 0, 0, 0, 0);  // no element, so no division either
  EXPECT_EQ(CountPixels(bitmap, kWhite), 30 * 20);
}

// Two elements covering the same square: the one drawn last decides.
TEST(DrawContours, PaintsInDrawOrder) {
  for (auto [first, last] : {std::pair{0, 1}, std::pair{1, 0}}) {
    auto contours =
        HandMadeContours(MeshOf({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}, {0, 1, 2}}),
                         {kRed, kBlue}, {first, last});
    TBitmap bitmap(10, 10);
    DrawContours(*contours, bitmap, 0, 0, 10, 10);
    EXPECT_EQ(bitmap.Pixel(2, 7), last == 0 ? kRed : kBlue);
    EXPECT_EQ(bitmap.Pixel(8, 1), kWhite);
  }
}

}  // namespace
