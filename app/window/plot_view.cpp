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

void TPlotView::Show(std::shared_ptr<const TContourMap> map, const TMapExtents& extents,
                     QImage plot, QImage key) {
  map_ = std::move(map);
  extents_ = extents;
  hover_->SetMap(map_, extents_);
  pictureOld_ = false;
  plot_->SetPicture(std::move(plot));
  key_->SetPicture(std::move(key));
  // The window may have been resized while the run computed.
  if (plot_->Picture().size() != plot_->DeviceSize()) redraw_.start();
}

void TPlotView::Clear() {
  redraw_.stop();
  map_.reset();
  pictureOld_ = false;
  extents_ = {};
  hover_->SetMap(nullptr, extents_);
  plot_->SetPicture({});
  key_->SetPicture({});
}

TPictureSource TPlotView::Source(QSize mapSize) const {
  return {map_, extents_.MinX, extents_.MinY, extents_.MaxX, extents_.MaxY, mapSize};
}

QSize TPlotView::PlotSize() const { return plot_->size(); }

qreal TPlotView::PixelRatio() const { return plot_->devicePixelRatio(); }

void TPlotView::RedrawNow() {
  redraw_.stop();
  if (!map_ || (!pictureOld_ && plot_->Picture().size() == plot_->DeviceSize())) return;
  DrawMap();
}

void TPlotView::DrawMap() {
  redraw_.stop();
  if (plot_->width() <= 0 || plot_->height() <= 0) return;  // nothing to show until it has room
  // Drawing lets the window handle events: meanwhile a run may show a newer
  // map, or the box may be resized again.
  const TPictureSource source = Source(plot_->DeviceSize());
  QImage picture = PictureImage(source, TPictureParts::Map);
  if (source.Map != map_) return;  // the newer map is shown
  pictureOld_ = false;
  plot_->SetPicture(std::move(picture));
  if (plot_->DeviceSize() != source.MapSize) redraw_.start();
}

void TPlotView::Recolor(TColormap colormap, bool reverse) {
  if (!map_) return;
  std::vector<TColor> colors = BandColors(colormap, map_->LevelCount(), reverse);
  if (colors == map_->Colors) return;
  // A copy: exports and drawings under way keep the map they started with.
  auto map = std::make_shared<TContourMap>(*map_);
  map->Colors = std::move(colors);
  map_ = std::move(map);
  hover_->SetMap(map_, extents_);
  key_->SetPicture(KeyImageForScreen(Source({}), PixelRatio()));
  pictureOld_ = true;
  try {
    DrawMap();
  } catch (const TRunAbandoned&) {
    redraw_.start();  // the new colours follow at the next try
    throw;
  }
}

bool TPlotView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::Resize && map_) redraw_.start();
  return false;
}
