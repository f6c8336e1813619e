/*
 * Lays out a map scene from a TPictureSource and has MapRenderer draw it on a bitmap, an SVG
 * generator or a PDF writer. File pictures start from SceneOf, and the device takes its size from
 * the finished scene, so PictureSize and the written picture agree. WritePicture picks the route
 * by format; the PNG route goes through PictureImage. KeyImageForScreen stands apart, since it
 * works from the screen's pixel ratio.
 */
#include "app/files/picture_export.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>
#include <algorithm>
#include <cassert>
#include <cmath>

#include "app/plot/plot_driver.h"
#include "platform/bitmap.h"
#include "render/map_renderer.h"
#include "render/place_map_labels.h"

namespace {

constexpr int kPixelsPerInch = 96;

TSceneParts SceneParts(TPictureParts parts) {
  switch (parts) {
    case TPictureParts::Map: return TSceneParts::Map;
    case TPictureParts::Key: return TSceneParts::Key;
    case TPictureParts::MapAndKey: break;
  }
  return TSceneParts::MapAndKey;
}

TMapScene SceneOf(const TPictureSource& source, TPictureParts parts) {
  // The extents go in as the x range and then the y range, unlike the MinX, MinY, MaxX, MaxY order
  // of TPictureSource.
  TMapScene scene = LayOutMapScene(source.Map, {source.MinX, source.MaxX, source.MinY, source.MaxY},
                                   source.Style, source.Titles, source.MapSize.width(),
                                   source.MapSize.height(), SceneParts(parts));
  // The labels go where the layout leaves room, clear of the key.
  scene.Overlay = source.Overlay;
  // Receives the whole scene, so the overlay has to be set before this call to be seen by it.
  scene.Labels = PlaceMapLabels(scene);
  return scene;
}

// The dots per inch of the picture's device: the key alone stays at 96.
int DotsPerInch(const TPictureSource& source, TPictureParts parts) {
  return source.Style.Dpi > 0 && parts != TPictureParts::Key ? source.Style.Dpi : kPixelsPerInch;
}

QSize SizeOf(const TMapScene& scene) {
  return QSize(scene.Picture.Width(), scene.Picture.Height());
}

void PaintVectors(QPaintDevice& device, const TMapScene& scene) {
  platform::TCanvas canvas(&device);
  MapRenderer().Render(canvas, scene);
  canvas.Release();
}

bool WriteSvg(QIODevice& device, const TPictureSource& source, TPictureParts parts) {
  const TMapScene scene = SceneOf(source, parts);
  const QSize size = SizeOf(scene);
  QSvgGenerator svg;
  svg.setOutputDevice(&device);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  // Gives the pixels their physical size: 1920 pixels at 192 dpi come to 10 inches, just as 960 do
  // at 96.
  svg.setResolution(DotsPerInch(source, parts));
  svg.setTitle("Contour map");
  PaintVectors(svg, scene);
  return true;
}

bool WritePdf(QIODevice& device, const TPictureSource& source, TPictureParts parts) {
  const TMapScene scene = SceneOf(source, parts);
  const QSize size = SizeOf(scene);
  const int dpi = DotsPerInch(source, parts);
  QPdfWriter pdf(&device);
  pdf.setTitle("Contour map");
  pdf.setCreator("contourplot");
  pdf.setResolution(dpi);
  // Pixels over dpi give inches, so 960 x 480 at 96 makes a page of 10 x 5. ExactMatch keeps Qt
  // from substituting a standard paper size that is close.
  pdf.setPageSize(QPageSize(QSizeF(size) / dpi, QPageSize::Inch, QString(), QPageSize::ExactMatch));
  // The scene fills the page exactly, so a margin would push it off the far edges.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  PaintVectors(pdf, scene);
  return true;
}

}  // namespace

TPictureFormat PictureFormatOf(const std::string& path) {
  // Only what follows the last dot counts: "a.svg.PNG" is a PNG, and a name without a dot gives an
  // empty suffix and throws.
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (suffix == "png") return TPictureFormat::Png;
  if (suffix == "svg") return TPictureFormat::Svg;
  if (suffix == "pdf") return TPictureFormat::Pdf;
  throw EPictureFormatError(path +
                            ": unknown picture format: the name must end in .png, .svg or .pdf");
}

QSize PictureSize(const TPictureSource& source, TPictureParts parts) {
  return SizeOf(SceneOf(source, parts));
}

QImage PictureImage(const TPictureSource& source, TPictureParts parts) {
  assert(source.Map);
  const TMapScene scene = SceneOf(source, parts);
  platform::TBitmap bitmap(scene.Picture.Width(), scene.Picture.Height());
  MapRenderer().Render(bitmap.Canvas(), scene);
  QImage image = bitmap.Image();
  // The print resolution recorded, so that the picture keeps its size on paper.
  const int dpi = DotsPerInch(source, parts);
  if (dpi != kPixelsPerInch) {
    // An inch is 0.0254 m, so 300 dpi is 11811.02 and is stored as 11811. This changes no pixels.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
  }
  return image;
}

QImage KeyImageForScreen(const TPictureSource& source, qreal devicePixelRatio) {
  assert(source.Map);
  if (!ClassicLayout(source.Style)) {
    // The readable key fitted to the key's box, laid out at the screen's resolution.
    TMapStyle style = source.Style;
    // A ratio of 1.5 lays the key out at 144 dpi; setting the same ratio on the image below makes
    // Qt show it at its logical size.
    style.Dpi = static_cast<int32_t>(std::lround(kPixelsPerInch * devicePixelRatio));
    const TMapScene scene = LayOutKeyScene(source.Map, style, kPictureKeyWidth, kPictureKeyHeight);
    platform::TBitmap bitmap(scene.Picture.Width(), scene.Picture.Height());
    MapRenderer().Render(bitmap.Canvas(), scene);
    QImage key = bitmap.Image();
    key.setDevicePixelRatio(devicePixelRatio);
    return key;
  }
  if (devicePixelRatio == 1) return PictureImage(source, TPictureParts::Key);
  // Recorded as vectors and played back at the screen's pixels: sharp, not
  // the 1x key enlarged.
  QPicture vectors;
  vectors.setBoundingRect(QRect(0, 0, kPictureKeyWidth, kPictureKeyHeight));
  PaintVectors(vectors, SceneOf(source, TPictureParts::Key));
  // QSize rounds each side after scaling: 111 x 271 at 1.5 becomes 167 x 407 pixels.
  QImage key(QSize(kPictureKeyWidth, kPictureKeyHeight) * devicePixelRatio, QImage::Format_RGB32);
  // QImage reports a failed allocation by being null, not by throwing.
  if (key.isNull()) throw std::bad_alloc();
  // Must come before the painter is opened, which then scales logical units by the ratio, so the
  // 111 x 271 recording fills the larger image.
  key.setDevicePixelRatio(devicePixelRatio);
  // A new QImage holds uninitialised pixels.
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
