#include "app/window/hover_readout.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <cmath>

#include "app/window/paint_box.h"
#include "platform/decimal_separator.h"
#include "render/format_number.h"
#include "render/key_labels.h"

namespace {

// Six significant digits, with the decimal separator of the key.
QString Number(long double value) {
  QString text = QString::number(static_cast<double>(value), 'g', 6);
  return text.replace('.', QChar(platform::DecimalSeparator()));
}

QString Level(long double level) {
  return QString::fromStdString(FormatNumber(level, ffFixed, kKeyPrecision, kKeyDigits));
}

QString BandRange(const TContourMap& map, int32_t band) {
  const int32_t levels = map.LevelCount();
  if (levels == 0) return {};
  if (band <= 0) return "band below " + Level(map.Levels.front());
  if (band >= levels) return "band above " + Level(map.Levels.back());
  return "band " + Level(map.Levels[band - 1]) + " to " + Level(map.Levels[band]);
}

}  // namespace

void PixelToData(int px, int py, int width, int height, const TMapExtents& extents, long double& x,
                 long double& y) {
  x = extents.MinX + (px + 0.5L) * (extents.MaxX - extents.MinX) / width;
  y = extents.MaxY - (py + 0.5L) * (extents.MaxY - extents.MinY) / height;
}

QString HoverText(const TContourMap& map, const TMapLocator& locator, const TMapExtents& extents,
                  int px, int py, int width, int height) {
  long double x, y;
  PixelToData(px, py, width, height, extents, x, y);
  if (!std::isfinite(x) || !std::isfinite(y)) return {};
  QString text = "X " + Number(x) + "   Y " + Number(y);
  const int32_t element = locator.ElementAt(x, y);
  if (element < 0) return text;
  const long double value = locator.ValueAt(element, x, y);
  if (!std::isfinite(value)) return text;
  return text + "   Value " + Number(value) + "   " + BandRange(map, map.Bands[element]);
}

THoverReadout::THoverReadout(TPaintBox* box, QStatusBar* bar) : QObject(box), box_(box), bar_(bar) {
  box_->setMouseTracking(true);
  box_->installEventFilter(this);
}

void THoverReadout::SetMap(std::shared_ptr<const TContourMap> map, const TMapExtents& extents) {
  locator_.reset();
  map_ = std::move(map);
  extents_ = extents;
}

void THoverReadout::SetPaused(bool paused) {
  paused_ = paused;
  if (paused) bar_->clearMessage();
}

bool THoverReadout::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_) return false;
  if (event->type() == QEvent::Leave) {
    bar_->clearMessage();
  } else if (event->type() == QEvent::MouseMove && map_ && !paused_) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const QSize size = box_->Picture().deviceIndependentSize().toSize();
    if (!locator_) locator_.emplace(*map_);
    const QString text =
        QRect(QPoint(0, 0), size).contains(at)
            ? HoverText(*map_, *locator_, extents_, at.x(), at.y(), size.width(), size.height())
            : QString();
    if (text.isEmpty())
      bar_->clearMessage();
    else
      bar_->showMessage(text);
  }
  return false;
}
