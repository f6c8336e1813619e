#include "app/window/plot_view.h"

#include <QEvent>
#include <cmath>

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

void TPlotView::Show(std::shared_ptr<const TContourMap> map, const TLevelRule& levels,
                     const TMapExtents& extents, QImage plot, QImage key,
                     std::shared_ptr<const TTriangleList> triangles, TLineSource lines) {
  map_ = std::move(map);
  levels_ = levels;
  extents_ = extents;
  TMapOverlay overlay;
  overlay.Triangles = std::move(triangles);
  overlay.LineSource = std::move(lines);
  overlay_ = std::make_shared<const TMapOverlay>(std::move(overlay));
  hover_->SetMap(map_, extents_);
  hover_->SetFrame({});
  pictureOld_ = false;
  plot_->SetPicture(std::move(plot));
  key_->SetPicture(std::move(key));
  // The run drew the classic picture; another style or layers are drawn from its map.
  if (!ClassicLayout(style_)) DrawKey();
  if (!ClassicLayout(style_) || HasLayers(style_)) {
    pictureOld_ = true;
    DrawMap();
  }
  // The window may have been resized while the run computed.
  if (plot_->Picture().size() != plot_->DeviceSize()) redraw_.start();
}

void TPlotView::CompleteOverlay() {
  if (!map_ || !overlay_) return;
  overlay_ =
      std::make_shared<const TMapOverlay>(::CompleteOverlay(*overlay_, *map_, style_, levels_));
}

TMapLines TPlotView::Lines() {
  TMapStyle style = style_;
  style.Lines = true;
  overlay_ =
      std::make_shared<const TMapOverlay>(::CompleteOverlay(*overlay_, *map_, style, levels_));
  return {overlay_->LineMap ? overlay_->LineMap : map_, overlay_->Lines};
}

void TPlotView::Clear() {
  redraw_.stop();
  map_.reset();
  pictureOld_ = false;
  overlay_.reset();
  extents_ = {};
  hover_->SetMap(nullptr, extents_);
  plot_->SetPicture({});
  key_->SetPicture({});
}

TPictureSource TPlotView::Source(QSize mapSize) const {
  TPictureSource source{map_,          extents_.MinX, extents_.MinY, extents_.MaxX,
                        extents_.MaxY, mapSize,       style_,        titles_};
  // Exports draw the layers too, from what the screen's picture drew them.
  if (HasLayers(style_)) source.Overlay = overlay_;
  return source;
}

void TPlotView::SetStyle(const TMapStyle& style) {
  style_ = style;
  if (!map_) return;
  DrawKey();
  pictureOld_ = true;
  try {
    DrawMap();
  } catch (const TRunAbandoned&) {
    redraw_.start();  // the new style follows at the next try
    throw;
  }
}

TPictureSource TPlotView::ScreenSource() const {
  const qreal ratio = PixelRatio();
  if (ClassicLayout(style_) || ratio == 1) return Source(plot_->DeviceSize());
  // Laid out at the box's size, drawn at the screen's resolution.
  TPictureSource source = Source(plot_->size());
  source.Style.Dpi = static_cast<int32_t>(std::lround(96 * ratio));
  return source;
}

QRect TPlotView::MapRect(const TPictureSource& source) const {
  if (ClassicLayout(source.Style)) return {};  // the whole picture
  const TMapScene scene = LayOutMapScene(
      source.Map, {source.MinX, source.MaxX, source.MinY, source.MaxY}, source.Style, source.Titles,
      source.MapSize.width(), source.MapSize.height(), TSceneParts::Map);
  if (!scene.Frame) return {};
  // In the box's pixels: the scene's are the screen's.
  const platform::TRect& rect = scene.Frame->Rect;
  const qreal ratio = PixelRatio();
  return QRectF(rect.Left / ratio, rect.Top / ratio, rect.Width() / ratio, rect.Height() / ratio)
      .toRect();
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
  CompleteOverlay();
  const TPictureSource source = ScreenSource();
  QImage picture = PictureImage(source, TPictureParts::Map);
  if (source.Map != map_) return;  // the newer map is shown
  pictureOld_ = false;
  const QSize drawn = picture.size();
  plot_->SetPicture(std::move(picture));
  hover_->SetFrame(MapRect(source));
  if (plot_->DeviceSize() != drawn) redraw_.start();
}

void TPlotView::DrawKey() {
  if (map_) key_->SetPicture(KeyImageForScreen(Source({}), PixelRatio()));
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
  DrawKey();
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
