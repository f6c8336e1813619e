#include "app/files/picture_export.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>
#include <algorithm>
#include <cassert>

#include "app/plot/plot_driver.h"
#include "platform/bitmap.h"
#include "render/map_renderer.h"
#include "render/place_map_labels.h"

namespace {

constexpr int kPixelsPerInch = 96;

bool HasMap(TPictureParts parts) { return parts != TPictureParts::Key; }
bool HasKey(TPictureParts parts) { return parts != TPictureParts::Map; }

// Where the key's top-left corner goes: inside its bevel, right of the map.
platform::TPoint KeyOrigin(const TPictureSource& source, TPictureParts parts) {
  if (parts == TPictureParts::Key) return {0, 0};
  return {source.MapSize.width() + 1, 1};
}

// The picture's layout: the map at the top left, the key beside it.
TMapScene SceneOf(const TPictureSource& source, TPictureParts parts) {
  const QSize size = PictureSize(source, parts);
  TMapScene scene;
  scene.Map = source.Map;
  scene.Picture = {0, 0, size.width(), size.height()};
  if (HasMap(parts))
    scene.Frame = TMapFrame{{0, 0, source.MapSize.width(), source.MapSize.height()},
                            source.MinX,
                            source.MinY,
                            source.MaxX,
                            source.MaxY};
  if (HasKey(parts)) {
    const platform::TPoint key = KeyOrigin(source, parts);
    scene.Key = TKeyFrame{{key.X, key.Y, key.X + kPictureKeyWidth, key.Y + kPictureKeyHeight},
                          ffFixed,
                          kKeyPrecision,
                          kKeyDigits,
                          TKeyLabels::Fit};
  }
  scene.Style = source.Style;
  scene.Overlay = source.Overlay;
  scene.Labels = PlaceMapLabels(scene);
  return scene;
}

void PaintVectors(QPaintDevice& device, const TPictureSource& source, TPictureParts parts) {
  platform::TCanvas canvas(&device);
  MapRenderer().Render(canvas, SceneOf(source, parts));
  canvas.Release();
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
  pdf.setPageSize(
      QPageSize(QSizeF(size) / kPixelsPerInch, QPageSize::Inch, QString(), QPageSize::ExactMatch));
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
  throw EPictureFormatError(path +
                            ": unknown picture format: the name must end in .png, .svg or .pdf");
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
  const QSize size = PictureSize(source, parts);
  platform::TBitmap bitmap(size.width(), size.height());
  MapRenderer().Render(bitmap.Canvas(), SceneOf(source, parts));
  return bitmap.Image();
}

QImage KeyImageForScreen(const TPictureSource& source, qreal devicePixelRatio) {
  assert(source.Map);
  if (devicePixelRatio == 1) return PictureImage(source, TPictureParts::Key);
  // Recorded as vectors and played back at the screen's pixels: sharp, not
  // the 1x key enlarged.
  QPicture vectors;
  vectors.setBoundingRect(QRect(0, 0, kPictureKeyWidth, kPictureKeyHeight));
  PaintVectors(vectors, source, TPictureParts::Key);
  QImage key(QSize(kPictureKeyWidth, kPictureKeyHeight) * devicePixelRatio, QImage::Format_RGB32);
  if (key.isNull()) throw std::bad_alloc();
  key.setDevicePixelRatio(devicePixelRatio);
  key.fill(Qt::white);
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
