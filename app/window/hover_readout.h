// THoverReadout: what lies under the mouse on the map, in the status bar.
//
// With the mouse over the map the status bar shows the data coordinates of
// the pixel's centre, and inside the triangulated area also the value there,
// interpolated linearly in the triangle under it, and the range of the band
// whose colour the pixel has:
//   X 4052010.5   Y 40.25   Value 432   band 400 to 500
// Numbers are written in full, never in exponent notation: a coordinate to
// the decimals its pixel's size needs, so that neighbouring pixels read
// apart; the value and the band's levels to those the level step needs
// (label_precision.h), or a tenth of the values' range when the map has
// fewer than two levels.
// Leaving the map clears it. The readout follows the last map shown: the
// window hands over the map and its extents after every run, and the pixel
// size is that of the picture the box shows, the size the map was drawn at
// (for a moment after a resize the box is larger or smaller), or the map's
// frame on it where the picture has axes, a title or true scale. The lookup
// (map_locator.h) is built on a thread of low priority as soon as a map is
// handed over, so that the window never waits for it on a map of millions
// of triangles, nor a run for the cores; until it is ready the readout
// gives the coordinates alone. A map small enough to build in a moment
// (kAtOnceElements) gets its lookup at once, so that its first hover
// already reads the value.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <future>
#include <memory>

#include "app/plot/map_locator.h"
#include "contours/contour_map.h"

class QStatusBar;
class TPaintBox;

// The extents the map is scaled to (MinX maps to the left edge, MaxY to the top).
struct TMapExtents {
  long double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

// Data coordinates of the centre of pixel (px, py) on a width x height picture.
void PixelToData(int px, int py, int width, int height, const TMapExtents& extents, long double& x,
                 long double& y);

// The decimals map's values are written with.
int32_t ValueDecimals(const TContourMap& map);

// The readout for pixel (px, py) of a width x height picture of map, whose
// values take valueDecimals (ValueDecimals(map)); the coordinates alone
// without a locator.
QString HoverText(const TContourMap& map, const TMapLocator* locator, const TMapExtents& extents,
                  int px, int py, int width, int height, int32_t valueDecimals);

class THoverReadout : public QObject {
  Q_OBJECT
 public:
  // Maps of up to this many elements get their lookup at once.
  static constexpr size_t kAtOnceElements = 200'000;

  // Watches box's mouse moves; writes into bar.
  THoverReadout(TPaintBox* box, QStatusBar* bar);

  void SetMap(std::shared_ptr<const TContourMap> map, const TMapExtents& extents);
  // Where the map lies on the box's picture, in the box's pixels (a picture
  // with axes or a title, or at true scale); empty: the whole picture.
  void SetFrame(const QRect& frame) { frame_ = frame; }
  // While runs compute, the bar shows their progress instead.
  void SetPaused(bool paused);
  // Whether the lookup for the map is built (the value can be read).
  bool LookupReady() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TPaintBox* box_;
  QStatusBar* bar_;
  std::shared_ptr<const TContourMap> map_;
  TMapExtents extents_;
  QRect frame_;
  // The threads the lookups are built on, at low priority: a lookup is
  // built while the user looks at the map, and must not take a core from
  // the next run (whose window would then wait for it).
  QThreadPool lookupThreads_;
  // The lookup, built on a pool thread; it holds the map it was built for.
  struct TLookup {
    std::shared_ptr<const TContourMap> Map;
    std::unique_ptr<TMapLocator> Locator;  // null when it could not be built
  };
  std::shared_future<std::shared_ptr<const TLookup>> lookup_;
  int32_t valueDecimals_ = 0;
  bool paused_ = false;
};
