/*
 * Draws into small bitmaps through their canvases and reads the pixels back, so that shapes, text
 * and viewports are held against exact rules and not against stored pictures. Pen, brush and font
 * stay set on a canvas between calls, so the tests set them just before the drawing that needs
 * them. The random tests start from fixed seeds, so a failing trial number points to the same
 * figure on each run. The last test records on a vector device and replays the record on an image
 * before it looks at pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

using namespace platform;

namespace {

// Each of the three colours fills a different byte, so swapped channels turn one into another and
// show up.
constexpr TColor kRed = 0x0000FF;  // red in the low byte
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

// Counts exact matches only. A blended edge pixel matches neither colour, so antialiasing would
// change the totals.
int CountPixels(TBitmap& bitmap, TColor color) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.Pixel(x, y) == color;
  return count;
}

TEST(Bitmap, StartsWhiteAt96PixelsPerInch) {
  TBitmap bitmap(7, 5);
  EXPECT_EQ(bitmap.Width(), 7);
  EXPECT_EQ(bitmap.Height(), 5);
  EXPECT_EQ(CountPixels(bitmap, clWhite), 35);
  EXPECT_EQ(bitmap.Image().logicalDpiX(), 96);
  EXPECT_EQ(bitmap.Image().logicalDpiY(), 96);
  EXPECT_EQ(bitmap.Canvas().Font.PixelsPerInch, 96);
}

TEST(Bitmap, ResizingKeepsThePictureAndAddsWhite) {
  TBitmap bitmap;
  bitmap.SetWidth(4);  // width first: still no pixels
  bitmap.SetHeight(3);
  bitmap.Canvas().Brush.Color = kRed;
  bitmap.Canvas().FillRect({0, 0, 4, 3});
  bitmap.SetWidth(6);
  bitmap.SetHeight(2);
  EXPECT_EQ(bitmap.Pixel(3, 1), kRed);
  EXPECT_EQ(bitmap.Pixel(4, 0), clWhite);
  // The first picture was 4 by 3 and the new one is 6 by 2. They share 4 * 2 = 8 red pixels, and
  // columns 4 and 5 are new and white.
  EXPECT_EQ(CountPixels(bitmap, kRed), 8);
}

// Qt gives a null image when either side is zero, and a painter cannot work on one. The drawing
// calls must therefore return quietly, and the image must still be null afterwards.
TEST(Bitmap, DrawingWithoutPixelsDoesNothing) {
  TBitmap bitmap(0, 10);
  TPoint triangle[] = {{0, 0}, {5, 0}, {0, 5}};
  bitmap.Canvas().Polygon(triangle);
  bitmap.Canvas().FillRect({0, 0, 5, 5});
  EXPECT_TRUE(bitmap.Image().isNull());
}

TEST(Canvas, ColoursKeepRedInTheLowByte) {
  // 0x123456 has a different value in each byte: red 0x56, green 0x34 and blue 0x12.
  for (TColor color : {kRed, kGreen, kBlue, TColor{0x123456}}) {
    TBitmap bitmap(1, 1);
    bitmap.Canvas().Brush.Color = color;
    bitmap.Canvas().FillRect({0, 0, 1, 1});
    EXPECT_EQ(bitmap.Pixel(0, 0), color);
    EXPECT_EQ(ToQColor(color), QColor(color & 0xFF, (color >> 8) & 0xFF, color >> 16));
  }
  // Reads the image itself, because a swap of red and blue made both in drawing and in Pixel would
  // cancel out in the loop above.
  TBitmap bitmap(1, 1);
  bitmap.Canvas().Brush.Color = kRed;
  bitmap.Canvas().FillRect({0, 0, 1, 1});
  EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(Canvas, FillRectIncludesLeftTopAndExcludesRightBottom) {
  TBitmap bitmap(8, 9);
  bitmap.Canvas().Brush.Color = kBlue;
  // Covers columns 2 to 4 and rows 3 to 6, which is 3 * 4 = 12 pixels, the count expected at the
  // end.
  bitmap.Canvas().FillRect({2, 3, 5, 7});
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(bitmap.Pixel(x, y), x >= 2 && x < 5 && y >= 3 && y < 7 ? kBlue : clWhite)
          << x << "," << y;
  // The colour is still blue, so if a clear brush painted at all, the count would rise from 12 to
  // 72.
  bitmap.Canvas().Brush.Style = bsClear;
  bitmap.Canvas().FillRect({0, 0, 8, 9});
  EXPECT_EQ(CountPixels(bitmap, kBlue), 12);
}

// Twice the signed area of (a, b, c), in doubled coordinates so that pixel
// centres (x + 0.5, y + 0.5) stay integral.
int64_t Orient(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
  // The sign tells on which side of the line from a to b the point c lies, and zero means on the
  // line. For (0,0), (2,0), (1,1) it is 2 * 1 - 0 * 1 = 2. Swapping a and b turns the sign.
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Fans of triangles around a point, in both orientations: every pixel whose
// centre lies strictly inside the fan's outline is painted (no seam along
// the shared edges) and none whose centre lies outside it (no spill).
TEST(Canvas, TriangleFansLeaveNoSeamAndNoSpill) {
  std::mt19937 random(7);
  const int width = 64, height = 48;
  for (int trial = 0; trial < 150; ++trial) {
    TBitmap bitmap(width, height);
    TCanvas& canvas = bitmap.Canvas();
    // An outline would paint pixels beyond the filled area and hide both seams and spill.
    canvas.Pen.Style = psClear;
    TPoint centre{int32_t(random() % (width + 1)), int32_t(random() % (height + 1))};
    std::vector<TPoint> ring;  // a convex ring: the corners of a box around the centre
    // Each side lies 1 to 30 pixels from the centre, so the centre is strictly inside the box and
    // no triangle is flat. The box may reach past the edges of the bitmap.
    int32_t left = centre.X - 1 - int32_t(random() % 30),
            right = centre.X + 1 + int32_t(random() % 30);
    int32_t top = centre.Y - 1 - int32_t(random() % 30),
            bottom = centre.Y + 1 + int32_t(random() % 30);
    ring = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Exchanging two opposite corners reverses the direction of the ring, so odd trials draw their
    // triangles in the other orientation.
    if (trial % 2) std::swap(ring[1], ring[3]);
    for (size_t i = 0; i < ring.size(); ++i) {
      TPoint triangle[] = {centre, ring[i], ring[(i + 1) % ring.size()]};
      canvas.Brush.Color = i % 2 ? kRed : kGreen;
      canvas.Polygon(triangle);
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The box has whole-number edges and pixel centres lie at halves, so no centre falls on
        // the outline and every pixel is decided. With left 3 and right 6, columns 3, 4 and 5 are
        // inside. Either triangle may own a pixel on a shared edge, as only white or not white
        // counts.
        bool inside = x >= left && x < right && y >= top && y < bottom;
        ASSERT_EQ(bitmap.Pixel(x, y) != clWhite, inside)
            << "trial " << trial << " at " << x << "," << y;
      }
  }
}

// Single triangles against the pixel-centre rule, exactly.
TEST(Canvas, PolygonPaintsThePixelsWhoseCentresAreInside) {
  std::mt19937 random(11);
  const int width = 50, height = 40;
  for (int trial = 0; trial < 300; ++trial) {
    TBitmap bitmap(width, height);
    TPoint t[3];
    // X runs from -5 to 55 and Y from -5 to 45, so corners also fall outside the bitmap. The
    // braces fix the order of the two draws: X first, then Y.
    for (TPoint& p : t)
      p = {int32_t(random() % (width + 11)) - 5, int32_t(random() % (height + 11)) - 5};
    bitmap.Canvas().Pen.Style = psClear;
    bitmap.Canvas().Brush.Color = kRed;
    bitmap.Canvas().Polygon(t);
    // Makes the edge values below positive inside for either order of the corners. The three
    // values add up to the area of the whole triangle, so in a flat one they are never all
    // positive and no pixel counts as inside.
    int64_t turn = Orient(t[0].X, t[0].Y, t[1].X, t[1].Y, t[2].X, t[2].Y) > 0 ? 1 : -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int64_t e[3];
        // Corners are doubled and the centre of pixel x becomes 2x + 1, so 3.5 is computed as 7
        // and no rounding enters.
        for (int k = 0; k < 3; ++k)
          e[k] = turn * Orient(2 * t[k].X, 2 * t[k].Y, 2 * t[(k + 1) % 3].X, 2 * t[(k + 1) % 3].Y,
                               2 * x + 1, 2 * y + 1);
        bool painted = bitmap.Pixel(x, y) == kRed;
        bool inside = e[0] > 0 && e[1] > 0 && e[2] > 0;
        bool outside = e[0] < 0 || e[1] < 0 || e[2] < 0;
        // A centre exactly on an edge gives a zero and is neither inside nor outside. The test
        // leaves such pixels open.
        if (inside || outside) {
          ASSERT_EQ(painted, inside) << trial << ": " << x << "," << y;
        }
      }
  }
}

TEST(Canvas, FontSizeSetsThePixelHeight) {
  struct Case {
    int32_t size, pixelsPerInch, pixelHeight;
  } cases[] = {
      {16, 96, 21},                // 21.33
      {81, 96, 108}, {8, 96, 11},  // 10.67
      {9, 120, 15},  {0, 96, 1},   // Qt takes no height below 1
      {-3, 96, 1},
  };
  for (const Case& c : cases) {
    TFont font;
    font.Size = c.size;
    font.PixelsPerInch = c.pixelsPerInch;
    EXPECT_EQ(font.PixelHeight(), c.pixelHeight) << c.size << " pt at " << c.pixelsPerInch;
  }
}

TEST(Canvas, TextOfSizeZeroStillDraws) {
  TBitmap bitmap(40, 20);
  bitmap.Canvas().Font.Size = 0;
  EXPECT_GT(bitmap.Canvas().TextHeight("100.000"), 0);
  bitmap.Canvas().TextOut(0, 0, "100.000");
}

// A clear brush leaves the background under the text; a solid one fills the
// text's box. Glyphs are black and, without antialiasing, pure black.
TEST(Canvas, TextOutBackgroundFollowsTheBrushStyle) {
  for (TBrushStyle style : {bsClear, bsSolid}) {
    TBitmap bitmap(120, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = kRed;
    // The red ground must be painted before the style is set, since a clear brush fills nothing.
    // It also tells an untouched background from a new bitmap's white.
    canvas.FillRect({0, 0, 120, 40});
    canvas.Brush.Color = kGreen;
    canvas.Brush.Style = style;
    canvas.Font.Size = 12;
    canvas.TextOut(5, 4, "-2.500");
    TColor background = style == bsClear ? kRed : kGreen;
    int glyph = 0, other = 0;
    int32_t textHeight = canvas.TextHeight("-2.500"), textWidth = canvas.TextWidth("-2.500");
    for (int y = 4; y < 4 + textHeight; ++y)
      for (int x = 5; x < 5 + textWidth; ++x) {
        TColor pixel = bitmap.Pixel(x, y);
        glyph += pixel == clBlack;
        // Counts pixels that are neither glyph nor background, which is where blended edges or a
        // gap in the filled box would appear.
        other += pixel != clBlack && pixel != background;
      }
    EXPECT_GT(glyph, 20);
    EXPECT_EQ(other, 0) << (style == bsClear ? "clear" : "solid");
    EXPECT_EQ(bitmap.Pixel(4, 3), kRed);  // nothing outside the text's box
  }
}

// Upward text lies in its turned box: TextHeight across, TextWidth down, and
// holds about as many black pixels as the same text written across.
TEST(Canvas, TextOutUpWritesInsideTheTurnedBox) {
  TBitmap bitmap(60, 120);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font.Size = 12;
  canvas.TextOutUp(10, 20, "Northing");
  // Both are measured on the unturned text, so its height becomes the width of the turned box and
  // its width the height.
  const int32_t across = canvas.TextHeight("Northing"), down = canvas.TextWidth("Northing");
  int inside = 0, outside = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 60; ++x) {
      const bool black = bitmap.Pixel(x, y) == clBlack;
      const bool in = x >= 10 && x < 10 + across && y >= 20 && y < 20 + down;
      (in ? inside : outside) += black;
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
  // The bitmap is just as large as the text's box, so it holds the black pixels of one upright
  // copy to compare with.
  TBitmap written(down, across);
  written.Canvas().Font.Size = 12;
  written.Canvas().TextOut(0, 0, "Northing");
  // Turned glyphs may be rasterised a little differently.
  const int glyphs = CountPixels(written, clBlack);
  EXPECT_NEAR(inside, glyphs, glyphs / 4);
}

TEST(Canvas, CopyRectCopiesPixelForPixel) {
  TBitmap source(30, 20);
  source.Canvas().Pen.Style = psClear;
  source.Canvas().Brush.Color = kBlue;
  TPoint triangle[] = {{0, 0}, {30, 3}, {7, 20}};
  source.Canvas().Polygon(triangle);
  TBitmap target(30, 20);
  // Red beforehand, so a pixel that was not copied shows up even where the source is white.
  target.Canvas().Brush.Color = kRed;
  target.Canvas().FillRect({0, 0, 30, 20});
  target.Canvas().CopyRect({0, 0, 30, 20}, source.Canvas(), {0, 0, 30, 20});
  EXPECT_EQ(target.Image(), source.Image());
}

// Triangles reaching far off the picture and text running past its edges
// come out in a viewport exactly as on an image of the viewport's size.
TEST(Canvas, AViewportOnAnImagePaintsAsAnImageOfItsSize) {
  std::mt19937 random(13);
  // The viewport is 40 by 30 pixels, clear of all four edges of the 80 by 60 image, so spill on
  // any side lands on pixels that can be checked.
  const TRect viewport{13, 7, 53, 37};
  for (int trial = 0; trial < 40; ++trial) {
    TBitmap alone(viewport.Width(), viewport.Height()), inside(80, 60);
    inside.Canvas().SetViewport(viewport);
    // Every fourth trial puts corners up to 200000 pixels away. These trials have even numbers, so
    // their triangles are drawn with an outline too.
    const int32_t reach = trial % 4 == 0 ? 200000 : 60;
    TPoint t[3];
    for (TPoint& p : t)
      p = {int32_t(random() % (2 * reach)) - reach, int32_t(random() % (2 * reach)) - reach};
    // Both canvases get the same coordinates, counted from the corner of the viewport in one and
    // of the bitmap in the other.
    for (TBitmap* bitmap : {&alone, &inside}) {
      TCanvas& canvas = bitmap->Canvas();
      canvas.Pen.Style = trial % 2 ? psClear : psSolid;
      canvas.Brush.Color = kRed;
      canvas.Polygon(t);
      canvas.Brush.Color = kGreen;
      // Row 30 is the first below the 30 rows of the viewport, so this rectangle must leave no
      // trace. Without clipping it would reach the larger image from row 37 on.
      canvas.FillRect({-5, 30, 20, 45});
      canvas.Font.Size = 14;
      canvas.TextOut(28, -6, "-2.500");
    }
    const QImage part =
        inside.Image().copy(viewport.Left, viewport.Top, viewport.Width(), viewport.Height());
    ASSERT_EQ(part, alone.Image()) << "trial " << trial;
    // Without a viewport the coordinates are those of the image again. Once its area is painted
    // white, any pixel that is still coloured lies outside it.
    inside.Canvas().SetViewport(std::nullopt);
    inside.Canvas().Brush.Color = clWhite;
    inside.Canvas().FillRect(viewport);
    ASSERT_EQ(CountPixels(inside, clWhite), 80 * 60) << "trial " << trial;  // nothing outside it
  }
}

TEST(Canvas, ViewportPixelsAreTheViewportsPart) {
  TBitmap bitmap(20, 10);
  EXPECT_EQ(bitmap.Canvas().Pixels().Width, 20);
  bitmap.Canvas().SetViewport(TRect{3, 2, 11, 7});
  const TPixels pixels = bitmap.Canvas().Pixels();
  ASSERT_NE(pixels.Bits, nullptr);
  EXPECT_EQ(pixels.Width, 8);
  EXPECT_EQ(pixels.Height, 5);
  // Stride is counted in pixels, so this is column 1 of row 1 in the viewport, and 3 + 1, 2 + 1
  // gives pixel (4, 3) of the image. The next line writes the viewport's last pixel, column 7 of
  // row 4, which is (10, 6).
  pixels.Bits[pixels.Stride + 1] = PixelWord(kBlue);
  pixels.Bits[4 * pixels.Stride + 7] = PixelWord(kRed);
  EXPECT_EQ(bitmap.Pixel(4, 3), kBlue);
  EXPECT_EQ(bitmap.Pixel(10, 6), kRed);
  EXPECT_EQ(CountPixels(bitmap, clWhite), 198);
}

TEST(Canvas, AViewportMustLieInsideTheImage) {
  // Each rectangle breaks one rule: left below 0, right beyond 20, bottom beyond 10, and right
  // before left.
  TBitmap bitmap(20, 10);
  for (TRect outside :
       {TRect{-1, 0, 5, 5}, TRect{0, 0, 21, 5}, TRect{0, 5, 5, 11}, TRect{5, 5, 4, 6}})
    EXPECT_THROW(bitmap.Canvas().SetViewport(outside), std::logic_error);
  bitmap.Canvas().SetViewport(TRect{20, 10, 20, 10});  // empty: drawing does nothing
  bitmap.Canvas().FillRect({0, 0, 5, 5});
  EXPECT_EQ(bitmap.Canvas().Pixels().Bits, nullptr);
  EXPECT_EQ(CountPixels(bitmap, clWhite), 200);
}

// Recorded shapes keep exact corners and wide pens, moved and clipped by
// the viewport.
TEST(Canvas, ExactPolygonsAndWidePensOnVectorDevices) {
  QPicture recorded;
  recorded.setBoundingRect(QRect(0, 0, 40, 40));
  TCanvas canvas(&recorded);
  EXPECT_FALSE(canvas.Raster());
  EXPECT_EQ(canvas.Pixels().Bits, nullptr);
  canvas.SetViewport(TRect{10, 10, 30, 30});
  canvas.Brush = {kRed, bsSolid};
  canvas.Pen = {kBlue, psSolid, 4};
  // The viewport moves the corners by 10, so the right edge lies at 25.5 and the 4 wide pen covers
  // 23.5 to 27.5. Column 22 is therefore still fill, 25 is outline and 28 is untouched.
  TPointF square[] = {{4.5, 4.5}, {15.5, 4.5}, {15.5, 15.5}, {4.5, 15.5}};
  canvas.Polygon(square);
  TPointF beyond[] = {{-20, -20}, {60, -20}, {60, -2}};  // outside the viewport: clipped
  canvas.Polygon(beyond);
  // Has to come before the replay, because a QPicture is complete only when painting on it has
  // ended.
  canvas.Release();
  TBitmap bitmap(40, 40);
  EXPECT_TRUE(bitmap.Canvas().Raster());
  QImage image = bitmap.Image();
  QPainter painter(&image);
  painter.drawPicture(0, 0, recorded);
  painter.end();
  auto at = [&](int x, int y) { return FromQRgb(image.pixel(x, y)); };
  EXPECT_EQ(at(20, 20), kRed);   // inside, moved by the viewport
  EXPECT_EQ(at(25, 20), kBlue);  // on the outline, 2 pixels either side of 25.5
  EXPECT_EQ(at(22, 20), kRed);
  EXPECT_EQ(at(28, 20), clWhite);
  EXPECT_EQ(at(20, 5), clWhite);  // the clipped polygon
}

}  // namespace
