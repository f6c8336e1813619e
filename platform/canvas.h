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
#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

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

// A solid pen outlines polygons one pixel wide.
struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
};

struct TFont {
  std::string Name = "DejaVu Sans";
  int32_t Size = 8;             // points
  int32_t PixelsPerInch = 96;   // converts Size to a pixel height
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

// Left and top edges included, right and bottom edges excluded.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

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
  // Fills the rectangle with the brush (nothing with a clear brush).
  void FillRect(const TRect& rect);
  // Height and width of text in the current font, in pixels.
  int32_t TextHeight(const std::string& text) const;
  int32_t TextWidth(const std::string& text) const;
  // Text with its top-left corner at (x, y) in the font colour; a solid
  // brush fills the text's box first, a clear brush leaves the background.
  void TextOut(int32_t x, int32_t y, const std::string& text);
  // Copies sourceRect of source (an image or pixmap canvas) onto dest,
  // replacing the pixels there and stretching when the sizes differ.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

  // Ends painting so the device can be read, resized or painted elsewhere;
  // the next drawing operation begins again.
  void Release();

  QPaintDevice* Device() const { return device_; }

 private:
  // nullptr for a device without pixels, where drawing does nothing.
  QPainter* Painter();
  void ApplyBrushAndPen(QPainter& painter) const;
  QFont QtFont() const;

  QPaintDevice* device_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace platform
