#include "app/window/plot_view.h"

#include <QEvent>

#include "app/window/handler_errors.h"
#include "app/window/paint_box.h"
#include "app/window/run_abandon.h"

TPlotView::TPlotView(TPaintBox* plot, TPaintBox* key, QStatusBar* bar, QObject* parent)
    : QObject(parent), plot_(plot), key_(key), hover_(new THoverReadout(plot, bar)) {
  redraw_.setSingleShot(true);
  redraw_.setInterval(kRedrawDelayMilliseconds);
  connect(&redraw_, &QTimer::timeout, this, [this] {
    RunHandler(plot_, [this] {
      try {
        RedrawNow();
      } catch (const TRunAbandoned&) {
        // Abandoned with a run it was drawn inside of: the old picture stays
        // until the next try.
        redraw_.start();
        throw;
      }
    });
  });
  plot_->installEventFilter(this);
}

namespace {

bool HasLayers(const TMapStyle& style) {
  return style.Lines || style.Labels || style.Points || style.Mesh || style.Hull;
}

}  // namespace

void TPlotView::Show(std::shared_ptr<const TContourMap> map, const TMapExtents& extents,
                     QImage plot, QImage key, std::shared_ptr<const TTriangleList> triangles) {
  map_ = std::move(map);
  extents_ = extents;
  TMapOverlay overlay;
  overlay.Triangles = std::move(triangles);
  overlay_ = std::make_shared<const TMapOverlay>(std::move(overlay));
  hover_->SetMap(map_, extents_);
  plot_->SetPicture(std::move(plot));
  key_->SetPicture(std::move(key));
  // The run drew the classic map: the layers are drawn on it now.
  restyled_ = HasLayers(style_);
  if (restyled_) Redraw();
  // The window may have been resized while the run computed.
  if (plot_->Picture().size() != plot_->DeviceSize()) redraw_.start();
}

void TPlotView::SetStyle(const TMapStyle& style) {
  style_ = style;
  restyled_ = true;
  if (map_) Redraw();
}

void TPlotView::CompleteOverlay() {
  if (!map_ || !overlay_) return;
  overlay_ = std::make_shared<const TMapOverlay>(::CompleteOverlay(*overlay_, *map_, style_));
}

void TPlotView::Redraw() {
  redraw_.stop();
  if (!map_ || plot_->width() <= 0 || plot_->height() <= 0) return;
  CompleteOverlay();
  const TPictureSource source = Source(plot_->DeviceSize());
  QImage picture = PictureImage(source, TPictureParts::Map);
  if (source.Map != map_) return;  // the newer map is shown
  plot_->SetPicture(std::move(picture));
  restyled_ = false;
  if (plot_->DeviceSize() != source.MapSize) redraw_.start();
}

void TPlotView::Clear() {
  redraw_.stop();
  map_.reset();
  overlay_.reset();
  extents_ = {};
  hover_->SetMap(nullptr, extents_);
  plot_->SetPicture({});
  key_->SetPicture({});
}

TPictureSource TPlotView::Source(QSize mapSize) const {
  TPictureSource source{map_, extents_.MinX, extents_.MinY, extents_.MaxX, extents_.MaxY, mapSize};
  source.Style = style_;
  // Exports draw the layers too, from what the screen's picture drew them.
  if (HasLayers(style_)) source.Overlay = overlay_;
  return source;
}

QSize TPlotView::PlotSize() const { return plot_->size(); }

qreal TPlotView::PixelRatio() const { return plot_->devicePixelRatio(); }

void TPlotView::RedrawNow() {
  redraw_.stop();
  if (!map_ || (plot_->Picture().size() == plot_->DeviceSize() && !restyled_)) return;
  if (plot_->width() <= 0 || plot_->height() <= 0) return;  // nothing to show until it has room
  // Drawing lets the window handle events: meanwhile a run may show a newer
  // map, or the box may be resized again.
  Redraw();
}

bool TPlotView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::Resize && map_) redraw_.start();
  return false;
}
