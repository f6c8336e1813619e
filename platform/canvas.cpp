/*
 * Turns the public brush, pen and font fields into Qt calls on one paint device. Drawing
 * operations ask Painter() for a painter, begun on the device or on a viewport's share of an
 * image, set their own colours on it and leave it active for the next operation. Because that
 * painter outlives the call, an operation that turns the axes or switches antialiasing on undoes
 * this before it returns. Release() ends the painter; Pixels() and a viewport change on an image
 * call it themselves.
 */
#include "platform/canvas.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// Built from width and height because QRect's own right and bottom are inclusive: Left 2, Right 5
// covers columns 2, 3 and 4.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// Labels are plain bytes; the decimal separator may be any Latin-1 character.
QString ToQString(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool HasPixels(const QPaintDevice* device) { return device->width() > 0 && device->height() > 0; }

bool Inside(const TRect& rect, const QImage& image) {
  // Right and Bottom are exclusive, so they may equal the image's size; an empty rectangle passes
  // too.
  return rect.Left >= 0 && rect.Top >= 0 && rect.Left <= rect.Right && rect.Top <= rect.Bottom &&
         rect.Right <= image.width() && rect.Bottom <= image.height();
}

// The part rect of image as an image of its own, sharing image's pixels: a
// painter on it paints as on an image of that size.
QImage PartOf(QImage& image, const TRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return QImage();
  const qsizetype stride = image.bytesPerLine();
  // Byte offset of the rectangle's first pixel: with 400 bytes a row and 4 a pixel, Left 10 and
  // Top 2 give 2 * 400 + 10 * 4 = 840.
  uchar* first = image.bits() + rect.Top * stride + rect.Left * (image.depth() / 8);
  // This constructor neither copies nor owns the buffer, so image must outlive the part and keep
  // its pixels in place. The whole image's stride makes each row step land in the right place.
  QImage part(first, rect.Width(), rect.Height(), stride, image.format());
  part.setDotsPerMeterX(image.dotsPerMeterX());
  part.setDotsPerMeterY(image.dotsPerMeterY());
  return part;
}

}  // namespace

int32_t TFont::PixelHeight() const {
  // 8 points at 96 pixels per inch give 10.67, hence 11 pixels; 0 points are lifted to 1 by the
  // clamp.
  long double height = std::nearbyint(static_cast<long double>(Size) * PixelsPerInch / 72);
  return static_cast<int32_t>(
      std::clamp<long double>(height, 1, std::numeric_limits<int32_t>::max()));
}

TCanvas::TCanvas(QPaintDevice* device) : device_(device) {
  assert(device);
  // A device that reports no resolution leaves the font's default of 96.
  if (device->logicalDpiY() > 0) Font.PixelsPerInch = device->logicalDpiY();
}

TCanvas::~TCanvas() { Release(); }

void TCanvas::Release() {
  // Only the painting ends; the QPainter object stays for the next begin.
  if (painter_ && painter_->isActive()) painter_->end();
}

QPainter* TCanvas::Painter() {
  // An active painter is returned as it stands, so whatever changes its target must call Release()
  // first.
  if (painter_ && painter_->isActive()) return painter_.get();
  QPaintDevice* target = device_;
  QImage* image = ImageDevice();
  if (image && viewport_) {
    // Made afresh at each begin: taking the image's bits unshares them
    // from any copy handed out since.
    viewportImage_ = PartOf(*image, *viewport_);
    target = &viewportImage_;
  }
  // Tests the target rather than the device: an empty viewport on an image gives a null part, and
  // drawing there does nothing.
  if (!HasPixels(target)) return nullptr;
  if (!painter_) painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(target)) throw std::runtime_error("Cannot draw on this device");
  // QPainter starts with text antialiasing on, so the hints are cleared at each begin.
  painter_->setRenderHints(
      QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, false);
  // False for an image with a viewport, whose target already has its origin and edges in the right
  // place.
  if (target == device_ && viewport_) ApplyViewport(*painter_);
  return painter_.get();
}

QImage* TCanvas::ImageDevice() const {
  return device_->devType() == QInternal::Image ? static_cast<QImage*>(device_) : nullptr;
}

void TCanvas::ApplyViewport(QPainter& painter) const {
  // Starts from the identity so that successive viewports don't add up: going from Left 100 to
  // Left 300 must shift by 300, not 400.
  painter.resetTransform();
  if (!viewport_) {
    painter.setClipping(false);
    return;
  }
  painter.translate(viewport_->Left, viewport_->Top);
  // The clip is given in the translated coordinates, hence the corner at 0, 0; it replaces the
  // earlier clip.
  painter.setClipRect(QRect(0, 0, viewport_->Width(), viewport_->Height()));
}

void TCanvas::SetViewport(std::optional<TRect> rect) {
  QImage* image = ImageDevice();
  // Checked before anything changes, so a throw leaves the viewport and the painting in progress
  // as they were.
  if (rect && image && !Inside(*rect, *image))
    throw std::logic_error("A viewport must lie inside the image");
  // An image's viewport is painted by a painter of its own (see Painter);
  // a vector file's painter must go on to the end of the file.
  if (image) Release();
  viewport_ = rect;
  // With no active painter nothing is needed here: Painter() applies the viewport at the next
  // begin.
  if (!image && painter_ && painter_->isActive()) ApplyViewport(*painter_);
}

bool TCanvas::Raster() const {
  const int type = device_->devType();
  return type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

TPixels TCanvas::Pixels() {
  QImage* image = ImageDevice();
  // Callers write whole 32-bit words, so any other pixel format gets an empty result.
  if (!image || image->isNull() || image->format() != QImage::Format_RGB32) return {};
  Release();
  const TRect area = viewport_.value_or(TRect{0, 0, image->width(), image->height()});
  if (area.Width() <= 0 || area.Height() <= 0) return {};
  static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
  const std::ptrdiff_t stride = image->bytesPerLine() / 4;
  auto* bits = reinterpret_cast<std::uint32_t*>(image->bits());
  // With a stride of 100 words, a viewport at Left 10, Top 2 starts at word 210. The stride
  // remains that of the whole image.
  return {bits + area.Top * stride + area.Left, area.Width(), area.Height(), stride};
}

void TCanvas::ApplyBrushAndPen(QPainter& painter) const {
  // Set anew for each shape, since the fields may have changed and text operations leave the font
  // colour in the painter's pen.
  if (Brush.Style == bsSolid)
    painter.setBrush(ToQColor(Brush.Color));
  else
    painter.setBrush(Qt::NoBrush);
  if (Pen.Style == psSolid && Pen.Width > 0)
    painter.setPen(QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  else if (Pen.Style == psSolid)
    painter.setPen(QPen(ToQColor(Pen.Color), 0));  // cosmetic: one pixel wide
  else
    painter.setPen(Qt::NoPen);
}

QFont TCanvas::QtFont() const {
  QFont font(QString::fromStdString(Font.Name));
  // A pixel size makes the text depend on Font.PixelsPerInch alone, not on the resolution Qt would
  // use for a point size.
  font.setPixelSize(Font.PixelHeight());
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  QPainter* painter = Painter();
  if (!painter) return;
  std::vector<QPoint> corners;
  corners.reserve(points.size());
  for (const TPoint& p : points) corners.emplace_back(p.X, p.Y);
  ApplyBrushAndPen(*painter);
  // Without a fill rule Qt uses odd-even, so an area that a self-crossing outline winds round
  // twice stays unfilled.
  painter->drawPolygon(corners.data(), static_cast<int>(corners.size()));
}

void TCanvas::Polygon(std::span<const TPointF> points) {
  QPainter* painter = Painter();
  if (!painter) return;
  std::vector<QPointF> corners;
  corners.reserve(points.size());
  for (const TPointF& p : points) corners.emplace_back(p.X, p.Y);
  ApplyBrushAndPen(*painter);
  painter->drawPolygon(corners.data(), static_cast<int>(corners.size()));
}

void TCanvas::PolygonWithHoles(std::span<const std::vector<TPointF>> rings) {
  QPainter* painter = Painter();
  if (!painter) return;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const std::vector<TPointF>& ring : rings) {
    QPolygonF corners;
    corners.reserve(static_cast<qsizetype>(ring.size()));
    for (const TPointF& p : ring) corners.append(QPointF(p.X, p.Y));
    path.addPolygon(corners);
    // The fill would close the ring by itself, but the pen would leave out the edge from the last
    // point to the first.
    path.closeSubpath();
  }
  ApplyBrushAndPen(*painter);
  painter->drawPath(path);
}

void TCanvas::FillRect(const TRect& rect) {
  QPainter* painter = Painter();
  if (!painter || Brush.Style == bsClear) return;
  painter->fillRect(ToQRect(rect), ToQColor(Brush.Color));
}

int32_t TCanvas::TextHeight(const std::string& text) const {
  assert(QGuiApplication::instance() && "text needs a QGuiApplication");
  (void)text;  // every text of a font has the font's height, as in GDI
  // Measures against the device without a painter, so it can be called whether or not painting is
  // in progress.
  return QFontMetrics(QtFont(), device_).height();
}

int32_t TCanvas::TextWidth(const std::string& text) const {
  assert(QGuiApplication::instance() && "text needs a QGuiApplication");
  return QFontMetrics(QtFont(), device_).horizontalAdvance(ToQString(text));
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  assert(QGuiApplication::instance() && "text needs a QGuiApplication");
  QPainter* painter = Painter();
  if (!painter) return;
  QFont font = QtFont();
  QFontMetrics metrics(font, device_);
  QString qtext = ToQString(text);
  if (Brush.Style == bsSolid)
    painter->fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()),
                      ToQColor(Brush.Color));
  painter->setFont(font);
  painter->setPen(ToQColor(Font.Color));
  // drawText takes the baseline, so the ascent is added to bring the top of the text to y.
  painter->drawText(QPoint(x, y + metrics.ascent()), qtext);
}

void TCanvas::TextOutUp(int32_t x, int32_t y, const std::string& text) {
  assert(QGuiApplication::instance() && "text needs a QGuiApplication");
  QPainter* painter = Painter();
  if (!painter) return;
  QFont font = QtFont();
  QFontMetrics metrics(font, device_);
  QString qtext = ToQString(text);
  // The text's baseline runs up from the bottom of the turned box.
  painter->save();
  // With an ascent of 9 and an advance of 40, text at (10, 20) gets its origin at (19, 60): it
  // runs up from 60 to 20 and its ascent reaches left to 10.
  painter->translate(x + metrics.ascent(), y + metrics.horizontalAdvance(qtext));
  painter->rotate(-90);
  painter->setFont(font);
  painter->setPen(ToQColor(Font.Color));
  painter->drawText(QPoint(0, 0), qtext);
  // Also brings back a viewport's translation on devices where the painter itself is moved.
  painter->restore();
}

void TCanvas::BeginSmooth(QPainter& painter) const {
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, true);
  painter.setBrush(Brush.Style == bsSolid ? QBrush(ToQColor(Brush.Color)) : QBrush(Qt::NoBrush));
  // A width of 0 becomes 1.0 here. Callers create a TSmoothHints beforehand so that the hints set
  // above are cleared again.
  if (Pen.Style == psSolid)
    painter.setPen(QPen(ToQColor(Pen.Color), Pen.Width > 0 ? Pen.Width : 1.0, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
  else
    painter.setPen(Qt::NoPen);
}

// Puts back the fills' hints when a smooth operation ends.
class TSmoothHints {
 public:
  explicit TSmoothHints(QPainter& painter) : painter_(painter) {}
  // Clears the hints to the state Painter() sets at begin. The painter is kept between operations,
  // so later fills would otherwise be antialiased and show seams.
  ~TSmoothHints() {
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
  }
  TSmoothHints(const TSmoothHints&) = delete;
  TSmoothHints& operator=(const TSmoothHints&) = delete;

 private:
  QPainter& painter_;
};

void TCanvas::Polyline(std::span<const TPointF> points, bool closed) {
  QPainter* painter = Painter();
  if (!painter || points.size() < 2) return;
  std::vector<QPointF> corners;
  corners.reserve(points.size() + 1);
  for (const TPointF& p : points) corners.emplace_back(p.X, p.Y);
  // drawPolyline joins only consecutive points, so a closed triangle is passed as 4 points, the
  // first one repeated.
  if (closed) corners.push_back(corners.front());
  TSmoothHints hints(*painter);
  BeginSmooth(*painter);
  painter->drawPolyline(corners.data(), static_cast<int>(corners.size()));
}

void TCanvas::Segments(std::span<const TPointF> ends) {
  QPainter* painter = Painter();
  if (!painter || ends.size() < 2) return;
  std::vector<QPointF> points;
  points.reserve(ends.size());
  for (const TPointF& p : ends) points.emplace_back(p.X, p.Y);
  TSmoothHints hints(*painter);
  BeginSmooth(*painter);
  // Qt takes the count as an int: long lists go in parts.
  constexpr size_t kPart = size_t{1} << 20;
  // kPart is even, so no pair is split between two calls. An unpaired last point is dropped: 5
  // points give 5 / 2 = 2 lines.
  for (size_t first = 0; first + 1 < points.size(); first += kPart) {
    const size_t count = std::min(kPart, points.size() - first) / 2;
    painter->drawLines(points.data() + first, static_cast<int>(count));
  }
}

void TCanvas::Circle(TPointF centre, double radius) {
  QPainter* painter = Painter();
  if (!painter) return;
  TSmoothHints hints(*painter);
  BeginSmooth(*painter);
  painter->drawEllipse(QPointF(centre.X, centre.Y), radius, radius);
}

void TCanvas::TurnedText(TPointF centre, double degrees, const std::string& text) {
  assert(QGuiApplication::instance() && "text needs a QGuiApplication");
  QPainter* painter = Painter();
  if (!painter) return;
  QFont font = QtFont();
  // Replaces the strategy from QtFont(); the metrics are taken after this so that they match the
  // text as drawn.
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetricsF metrics(font, device_);
  const QString qtext = ToQString(text);
  TSmoothHints hints(*painter);
  // Switched on before save(), so restore() leaves them on and the TSmoothHints object clears them
  // at return.
  painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, true);
  painter->save();
  painter->translate(centre.X, centre.Y);
  // Turning after the move makes centre the pivot. With an advance of 40, ascent 9 and descent 3
  // the baseline starts at (-20, 3), and the text spans -6 to 6 across it.
  painter->rotate(degrees);
  painter->setFont(font);
  painter->setPen(ToQColor(Font.Color));
  // Centred: half the advance left, the middle of the ascent and descent on the centre.
  painter->drawText(
      QPointF(-metrics.horizontalAdvance(qtext) / 2, (metrics.ascent() - metrics.descent()) / 2),
      qtext);
  painter->restore();
}

double TCanvas::TextWidthF(const std::string& text) const {
  assert(QGuiApplication::instance() && "text needs a QGuiApplication");
  QFont font = QtFont();
  font.setStyleStrategy(QFont::PreferAntialias);
  // Uses the same font strategy as TurnedText(), so this is the length that text takes there;
  // TextWidth() measures the aliased font in whole pixels.
  return QFontMetricsF(font, device_).horizontalAdvance(ToQString(text));
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  QPainter* painter = Painter();
  if (!painter || !HasPixels(source.device_)) return;
  // Copying the part first also makes a copy within one canvas safe.
  QImage part;
  switch (source.device_->devType()) {
    case QInternal::Image:
      // sourceRect counts from the source device's corner, whatever viewport the source has, while
      // dest is relative to this canvas's viewport.
      part = static_cast<const QImage*>(source.device_)->copy(ToQRect(sourceRect));
      break;
    case QInternal::Pixmap:
      part = static_cast<const QPixmap*>(source.device_)->copy(ToQRect(sourceRect)).toImage();
      break;
    default: throw std::logic_error("CopyRect reads only from images and pixmaps");
  }
  QPainter::CompositionMode mode = painter->compositionMode();
  // Source mode overwrites the pixels, alpha included, instead of blending. The earlier mode must
  // come back because the same painter serves later operations.
  painter->setCompositionMode(QPainter::CompositionMode_Source);
  painter->drawImage(ToQRect(dest), part);
  painter->setCompositionMode(mode);
}

}  // namespace platform
