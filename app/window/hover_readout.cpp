/*
 * Turns mouse moves over the map box into a line of text for the status bar. SetMap stores the map
 * and starts building its lookup; eventFilter then makes the mouse position relative to the map's
 * frame and has HoverText write the line with whatever lookup is ready. The lookup arrives through
 * a shared future that is polled, not waited for, and its build touches no member of the readout,
 * so a later SetMap can replace the future while an older build runs.
 */
#include "app/window/hover_readout.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/window/paint_box.h"
#include "platform/thread_priority.h"
#include "render/label_precision.h"

namespace {

// In full, with the key's decimal separator.
QString Number(long double value, int32_t decimals) {
  return QString::fromStdString(FormatLevel(value, decimals));
}

// Bands count from below, so n levels bound n + 1 bands: with levels 100, 200 and 300, band 0 is
// below 100, band 1 is 100 to 200 and band 3 is above 300. The return for no levels also keeps
// front() and back() off an empty list.
QString BandRange(const TContourMap& map, int32_t band, int32_t decimals) {
  const int32_t levels = map.LevelCount();
  if (levels == 0) return {};
  if (band <= 0) return "band below " + Number(map.Levels.front(), decimals);
  if (band >= levels) return "band above " + Number(map.Levels.back(), decimals);
  return "band " + Number(map.Levels[band - 1], decimals) + " to " +
         Number(map.Levels[band], decimals);
}

}  // namespace

int32_t ValueDecimals(const TContourMap& map) {
  if (map.LevelCount() >= 2) return LevelDecimals(map.Levels);
  const auto [low, high] = std::minmax_element(map.Values.begin(), map.Values.end());
  // Without values low is the end iterator and must not be dereferenced. Values from 0 to 50 give
  // a step of 5.
  return low == map.Values.end() ? 0 : StepDecimals((*high - *low) / 10);
}

void PixelToData(int px, int py, int width, int height, const TMapExtents& extents, long double& x,
                 long double& y) {
  // Y grows downwards on the picture but upwards in the data. With X and Y from 0 to 100 on 200 x
  // 100 pixels, pixel (0, 0) gives X 0.25 and Y 99.5.
  x = extents.MinX + (px + 0.5L) * (extents.MaxX - extents.MinX) / width;
  y = extents.MaxY - (py + 0.5L) * (extents.MaxY - extents.MinY) / height;
}

QString HoverText(const TContourMap& map, const TMapLocator* locator, const TMapExtents& extents,
                  int px, int py, int width, int height, int32_t valueDecimals) {
  long double x, y;
  PixelToData(px, py, width, height, extents, x, y);
  // A width or height of zero makes the division above give infinity or NaN; the empty text then
  // clears the bar.
  if (!std::isfinite(x) || !std::isfinite(y)) return {};
  // Enough decimals to tell neighbouring pixels apart.
  const int32_t xDecimals = StepDecimals((extents.MaxX - extents.MinX) / width);
  const int32_t yDecimals = StepDecimals((extents.MaxY - extents.MinY) / height);
  QString text = "X " + Number(x, xDecimals) + "   Y " + Number(y, yDecimals);
  if (!locator) return text;
  const int32_t element = locator->ElementAt(x, y);
  if (element < 0) return text;
  const long double value = locator->ValueAt(element, x, y);
  if (!std::isfinite(value)) return text;
  return text + "   Value " + Number(value, valueDecimals) + "   " +
         BandRange(map, map.Bands[element], valueDecimals);
}

THoverReadout::THoverReadout(TPaintBox* box, QStatusBar* bar) : QObject(box), box_(box), bar_(bar) {
  box_->setMouseTracking(true);
  box_->installEventFilter(this);
}

void THoverReadout::SetMap(std::shared_ptr<const TContourMap> map, const TMapExtents& extents) {
  // The old lookup goes first: its element numbers must not index the new map's Bands.
  lookup_ = {};
  map_ = std::move(map);
  extents_ = extents;
  valueDecimals_ = map_ ? ValueDecimals(*map_) : 0;
  if (!map_) return;
  // Built off the window's thread: a lookup still being built for an older
  // map finishes there and is dropped.
  auto build = std::make_shared<std::packaged_task<std::shared_ptr<const TLookup>()>>(
      [map = map_]() -> std::shared_ptr<const TLookup> {
        auto lookup = std::make_shared<TLookup>();
        lookup->Map = map;
        try {
          lookup->Locator = std::make_unique<TMapLocator>(*map);
        } catch (const std::exception&) {
          // Out of memory, say: the readout gives the coordinates alone.
        }
        return lookup;
      });
  // The future is taken before the task can run, and shared because get() is called again on later
  // mouse moves, which a plain future does not allow.
  lookup_ = build->get_future().share();
  if (map_->Elements.size() <= kAtOnceElements)
    (*build)();  // ready in a moment
  else
    lookupThreads_.start([build] {
      platform::LowerThisThreadsPriority();  // the pool's threads build lookups alone
      (*build)();
    });
}

bool THoverReadout::LookupReady() const {
  // The order matters: wait_for needs a valid future, and get() would block the window if the task
  // were not done. A null Locator means the build failed.
  return lookup_.valid() &&
         lookup_.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
         lookup_.get()->Locator;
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
    // The map's frame on the picture: all of it, unless axes or a title share it.
    const QRect frame = frame_.isEmpty()
                            ? QRect(QPoint(0, 0), box_->Picture().deviceIndependentSize().toSize())
                            : frame_;
    const TMapLocator* locator = LookupReady() ? lookup_.get()->Locator.get() : nullptr;
    const QPoint inFrame = at - frame.topLeft();
    const QString text = frame.contains(at)
                             ? HoverText(*map_, locator, extents_, inFrame.x(), inFrame.y(),
                                         frame.width(), frame.height(), valueDecimals_)
                             : QString();
    if (text.isEmpty())
      bar_->clearMessage();
    else
      bar_->showMessage(text);
  }
  // The events are only watched; false lets the box handle them as well.
  return false;
}
