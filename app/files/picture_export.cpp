#include "app/files/picture_export.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>
#include <array>
#include <cassert>
#include <new>

#include "app/plot/plot_driver.h"
#include "platform/bitmap.h"
#include "render/draw_contour_map.h"
#include "render/draw_key.h"

namespace {

constexpr int kPixelsPerInch = 96;
constexpr qreal kSeamPenWidth = 0.5;

bool HasMap(TPictureParts parts) { return parts != TPictureParts::Key; }
bool HasKey(TPictureParts parts) { return parts != TPictureParts::Map; }

// Where the key's top-left corner goes: inside its bevel, right of the map.
QPoint KeyOrigin(const TPictureSource& source, TPictureParts parts) {
  return parts == TPictureParts::Key ? QPoint(0, 0) : QPoint(source.MapSize.width() + 1, 1);
}

QColor Colour(TColor color) { return platform::ToQColor(color); }

QImage MapImage(const TPictureSource& source) {
  platform::TBitmap bitmap(source.MapSize.width(), source.MapSize.height());
  DrawContourMap(*source.Map, bitmap, source.MinX, source.MinY, source.MaxX, source.MaxY);
  return bitmap.Image();
}

QImage KeyImage(const TPictureSource& source) {
  platform::TBitmap bitmap(kPictureKeyWidth, kPictureKeyHeight);
  DrawFittedKey(*source.Map, bitmap, ffFixed, kKeyPrecision, kKeyDigits);
  return bitmap.Image();
}

// The map as vectors: each triangle at its exact place, filled and outlined
// in its colour, in draw order.
void PaintMapVectors(QPainter& painter, const TPictureSource& source) {
  const TContourMap& map = *source.Map;
  const long double width = source.MapSize.width(), height = source.MapSize.height();
  const long double rangeX = source.MaxX - source.MinX, rangeY = source.MaxY - source.MinY;
  if (!(rangeX > 0) || !(rangeY > 0)) return;  // no triangles to draw
  painter.save();
  painter.setClipRect(QRect(QPoint(0, 0), source.MapSize));
  for (size_t k = 0; k < map.Elements.size(); ++k) {
    const int32_t element = map.DrawOrder[k];
    std::array<QPointF, 3> corners;
    for (int j = 0; j < 3; ++j) {
      const TNode& node = map.Nodes[map.Elements[element][j]];
      corners[j] = QPointF(static_cast<double>(width * (node.X - source.MinX) / rangeX),
                           static_cast<double>(height * (source.MaxY - node.Y) / rangeY));
    }
    const QColor colour = Colour(map.Colors[map.Bands[element]]);
    painter.setBrush(colour);
    painter.setPen(QPen(colour, kSeamPenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolygon(corners.data(), 3);
  }
  painter.restore();
}

// The key as recorded drawing commands, so that its boxes and labels stay
// rectangles and text wherever it is played back.
QPicture KeyPicture(const TPictureSource& source) {
  QPicture picture;
  picture.setBoundingRect(QRect(0, 0, kPictureKeyWidth, kPictureKeyHeight));
  platform::TCanvas canvas(&picture);
  canvas.Font.PixelsPerInch = platform::kBitmapPixelsPerInch;  // as on the bitmap
  DrawKey(source.Map->Levels, source.Map->Colors, canvas, kPictureKeyWidth, kPictureKeyHeight, ffFixed,
          kKeyPrecision, kKeyDigits, TKeyLabels::Fit);
  canvas.Release();
  return picture;
}

void PaintVectors(QPaintDevice& device, const TPictureSource& source, TPictureParts parts) {
  const QPicture key = HasKey(parts) ? KeyPicture(source) : QPicture();
  QPainter painter(&device);
  painter.fillRect(QRect(QPoint(0, 0), PictureSize(source, parts)), Qt::white);
  if (HasMap(parts)) PaintMapVectors(painter, source);
  if (HasKey(parts)) painter.drawPicture(KeyOrigin(source, parts), key);
}

bool WriteSvg(QIODevice& device, const TPictureSource& source, TPictureParts parts) {
  const QSize size = PictureSize(source, parts);
  QSvgGenerator svg;
  svg.setOutputDevice(&device);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(kPixelsPerInch);
  svg.setTitle("Contour map");
  PaintVectors(svg, source, parts);
  return true;
}

bool WritePdf(QIODevice& device, const TPictureSource& source, TPictureParts parts) {
  const QSize size = PictureSize(source, parts);
  QPdfWriter pdf(&device);
  pdf.setTitle("Contour map");
  pdf.setCreator("contourplot");
  pdf.setResolution(kPixelsPerInch);
  pdf.setPageSize(QPageSize(QSizeF(size) / kPixelsPerInch, QPageSize::Inch, QString(), QPageSize::ExactMatch));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  PaintVectors(pdf, source, parts);
  return true;
}

}  // namespace

TPictureFormat PictureFormatOf(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (suffix == "png") return TPictureFormat::Png;
  if (suffix == "svg") return TPictureFormat::Svg;
  if (suffix == "pdf") return TPictureFormat::Pdf;
  throw EPictureFormatError(path + ": unknown picture format: the name must end in .png, .svg or .pdf");
}

QSize PictureSize(const TPictureSource& source, TPictureParts parts) {
  switch (parts) {
    case TPictureParts::Map: return source.MapSize;
    case TPictureParts::Key: return QSize(kPictureKeyWidth, kPictureKeyHeight);
    case TPictureParts::MapAndKey: break;
  }
  // The key column as in the window: the key and its one-pixel bevel.
  return QSize(source.MapSize.width() + kPictureKeyWidth + 2,
               std::max(source.MapSize.height(), kPictureKeyHeight + 2));
}

QImage PictureImage(const TPictureSource& source, TPictureParts parts) {
  assert(source.Map);
  if (parts == TPictureParts::Map) return MapImage(source);
  if (parts == TPictureParts::Key) return KeyImage(source);
  QImage picture(PictureSize(source, parts), QImage::Format_RGB32);
  if (picture.isNull()) throw std::bad_alloc();
  picture.setDotsPerMeterX(platform::kDotsPerMeter);
  picture.setDotsPerMeterY(platform::kDotsPerMeter);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(0, 0, MapImage(source));
  painter.drawImage(KeyOrigin(source, parts), KeyImage(source));
  return picture;
}

QImage KeyImageForScreen(const TPictureSource& source, qreal devicePixelRatio) {
  assert(source.Map);
  if (devicePixelRatio == 1) return KeyImage(source);
  QImage key(QSize(kPictureKeyWidth, kPictureKeyHeight) * devicePixelRatio, QImage::Format_RGB32);
  if (key.isNull()) throw std::bad_alloc();
  key.setDevicePixelRatio(devicePixelRatio);
  key.fill(Qt::white);
  const QPicture vectors = KeyPicture(source);
  QPainter painter(&key);
  painter.drawPicture(0, 0, vectors);
  return key;
}

bool WritePicture(QIODevice& device, const TPictureSource& source, TPictureParts parts,
                  TPictureFormat format) {
  assert(source.Map);
  switch (format) {
    case TPictureFormat::Png: return PictureImage(source, parts).save(&device, "PNG");
    case TPictureFormat::Svg: return WriteSvg(device, source, parts);
    case TPictureFormat::Pdf: return WritePdf(device, source, parts);
  }
  return false;
}
