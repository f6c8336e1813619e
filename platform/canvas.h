// TCanvas: the drawing surface the program paints through, over any Qt paint
// device (an off-screen image, a widget during its paint event, a printer).
//
// Like a GDI device context it carries the current brush, pen and font as
// plain public fields; every operation applies them as they are at the call.
// Colours are TColor values with red in the low byte (the program's own
// colour format), converted to QColor at the edge.
//
// Antialiasing is off for fills and text: antialiased neighbouring triangles
// would leave faint seams along their shared edges. Polygons are filled by
// Qt's aliased rasteriser, which paints exactly the pixels whose centres lie
// inside the polygon, so triangles that share an edge leave no gap and a
// polygon never spills outside its outline.
//
// The QPainter is begun lazily at the first drawing operation and kept until
// Release() (or destruction), so a run of thousands of fills pays for one
// begin. Owners that read, resize or repaint the device call Release() first.
// Text needs a QGuiApplication (Qt's font database lives there).
//
// One picture is drawn in parts through viewports: a viewport moves the
// origin to a rectangle's top-left corner and keeps drawing inside it. On an
// image the viewport is painted as an image of its own size over the same
// pixels, so a part drawn there is pixel for pixel the part drawn alone; on
// other devices (vector files, widgets) the painter is moved and clipped.
// Raster code that writes pixels itself asks the canvas for them (Pixels):
// only an image's canvas has them.
#pragma once

#include <QColor>
#include <QRgb>

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;

namespace platform {

// Red in the low byte, then green, then blue; top byte 0.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = clBlack;

inline QColor ToQColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
inline TColor FromQRgb(QRgb rgb) {
  return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 |
         static_cast<TColor>(qBlue(rgb)) << 16;
}

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// A solid pen outlines polygons one device pixel wide, or Width pixels wide
// when Width is above 0, with flat ends and mitred corners so that the
// outline follows the polygon's corners.
struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  double Width = 0;
};

struct TFont {
  std::string Name = "DejaVu Sans";
  int32_t Size = 8;            // points
  int32_t PixelsPerInch = 96;  // converts Size to a pixel height
  TColor Color = clWindowText;

  // Size x PixelsPerInch / 72 rounded half to even, and at least 1: Qt
  // refuses heights of 0 and below, and a size of 0 (a key with more levels
  // than pixel rows) must still draw.
  int32_t PixelHeight() const;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// A point between pixels, for devices that keep exact coordinates.
struct TPointF {
  double X = 0;
  double Y = 0;
};

// Left and top edges included, right and bottom edges excluded.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};

// The pixels of an image for code that writes them directly: Width x Height
// words 0xFFRRGGBB, row y starting at Bits + y * Stride. Bits is null for an
// image without pixels.
struct TPixels {
  std::uint32_t* Bits = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  std::ptrdiff_t Stride = 0;  // in words
};

// The pixel word that a canvas fill in color leaves.
inline std::uint32_t PixelWord(TColor color) {
  return 0xFF000000u | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

class TCanvas {
 public:
  // Font.PixelsPerInch starts at the device's logical resolution.
  explicit TCanvas(QPaintDevice* device);
  ~TCanvas();

  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush Brush;
  TPen Pen;
  TFont Font;

  // Fills the closed polygon with the brush and outlines it with the pen.
  void Polygon(std::span<const TPoint> points);
  void Polygon(std::span<const TPointF> points);
  // Fills the rings as one shape, by the odd-even rule (a ring inside
  // another is a hole), and outlines every ring with the pen.
  void PolygonWithHoles(std::span<const std::vector<TPointF>> rings);
  // Fills the rectangle with the brush (nothing with a clear brush).
  void FillRect(const TRect& rect);
  // Height and width of text in the current font, in pixels.
  int32_t TextHeight(const std::string& text) const;
  int32_t TextWidth(const std::string& text) const;
  // Text with its top-left corner at (x, y) in the font colour; a solid
  // brush fills the text's box first, a clear brush leaves the background.
  void TextOut(int32_t x, int32_t y, const std::string& text);
  // Text turned a quarter turn anticlockwise, reading upwards (an axis
  // title beside a vertical axis), with the turned box's top-left corner
  // at (x, y): it spans TextHeight across and TextWidth down. No background.
  void TextOutUp(int32_t x, int32_t y, const std::string& text);
  // Smooth drawing for the layers over the map (lines, markers, labels):
  // antialiased on every device, unlike the fills above, with round joins.
  // A line through the points with the pen, closed back to the first.
  void Polyline(std::span<const TPointF> points, bool closed);
  // Separate segments with the pen: points 0-1, 2-3, ...
  void Segments(std::span<const TPointF> ends);
  // A circle filled with the brush and outlined with the pen.
  void Circle(TPointF centre, double radius);
  // Text in the font colour centred on centre, its baseline turned
  // clockwise by degrees (pixel Y grows downwards).
  void TurnedText(TPointF centre, double degrees, const std::string& text);
  // Width of text in the current font, in fractions of a pixel.
  double TextWidthF(const std::string& text) const;

  // Copies sourceRect of source (an image or pixmap canvas) onto dest,
  // replacing the pixels there and stretching when the sizes differ.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

  // Ends painting so the device can be read, resized or painted elsewhere;
  // the next drawing operation begins again.
  void Release();

  // Draws from now on into rect (device pixels) with its top-left corner as
  // the origin, nothing outside it; nullopt draws on the whole device again.
  // On an image rect must lie inside the image.
  void SetViewport(std::optional<TRect> rect);
  std::optional<TRect> Viewport() const { return viewport_; }

  // Whether the device is made of pixels (an image, a pixmap, a widget)
  // rather than of recorded shapes (a vector file, a recorded picture).
  bool Raster() const;
  // The pixels of the viewport (of the whole device without one) when the
  // device is a 32-bit RGB image; no Bits otherwise. Ends any painting in
  // progress; valid until the next drawing operation or viewport change.
  TPixels Pixels();

  QPaintDevice* Device() const { return device_; }

 private:
  // nullptr for a device without pixels, where drawing does nothing.
  QPainter* Painter();
  // The image the canvas paints on directly, if its device is one.
  QImage* ImageDevice() const;
  void ApplyViewport(QPainter& painter) const;
  void ApplyBrushAndPen(QPainter& painter) const;
  // The pen and antialiasing of the smooth operations; the hints go back after.
  void BeginSmooth(QPainter& painter) const;
  QFont QtFont() const;

  QPaintDevice* device_;
  std::optional<TRect> viewport_;
  // An image device's viewport as an image over the device's own pixels.
  QImage viewportImage_;
  std::unique_ptr<QPainter> painter_;
};

// Sets a canvas's viewport for the lifetime of the object, then puts back
// the one it had.
class TViewport {
 public:
  TViewport(TCanvas& canvas, const TRect& rect) : canvas_(canvas), previous_(canvas.Viewport()) {
    canvas.SetViewport(rect);
  }
  ~TViewport() { canvas_.SetViewport(previous_); }

  TViewport(const TViewport&) = delete;
  TViewport& operator=(const TViewport&) = delete;

 private:
  TCanvas& canvas_;
  std::optional<TRect> previous_;
};

}  // namespace platform
