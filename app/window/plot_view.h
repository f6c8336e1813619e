// TPlotView: the last run's contour map behind the plot box.
//
// The window hands over every successful run's map and extents. The view
// keeps them, so that without a new triangulation
//  - the map is redrawn at the box's new size after the window is resized:
//    a drag's many resizes are coalesced by a short single-shot timer into a
//    redraw once the size has rested, and until then the old picture stays
//    in place (the box never goes blank, so nothing flickers);
//  - the hover readout (hover_readout.h) can say what lies under the mouse;
//  - pictures of any size can be exported or copied (picture_export.h).
// The key is not redrawn: it keeps its size.
// The layers over the bands (lines, labels, points, mesh, hull) follow the
// view's style: a change redraws the map from the kept map and triangles,
// and what they draw from (the overlay) is made once per map and part.
//
// How the plot box grows: as the form's panels align it, it takes all of the
// display panel left of the key column, and the display panel all of the
// client area left of the grid and above the bottom bar. So the plot box
// follows the window's width and height one for one, while the grid keeps
// its width, the bottom bar its height and the key its 111 x 271 pixels; the
// map is stretched over the whole box, its aspect ratio not kept.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <memory>

#include "app/files/picture_export.h"
#include "app/window/hover_readout.h"
#include "contours/contour_map.h"
#include "render/map_overlay.h"
#include "render/map_style.h"

class QStatusBar;
class TPaintBox;

inline constexpr int kRedrawDelayMilliseconds = 120;

class TPlotView : public QObject {
  Q_OBJECT
 public:
  TPlotView(TPaintBox* plot, TPaintBox* key, QStatusBar* bar, QObject* parent);

  // A run's map with the pictures it drew at the boxes' sizes.
  // plot is the classic map; with layers the map is drawn again with them.
  void Show(std::shared_ptr<const TContourMap> map, const TMapExtents& extents, QImage plot,
            QImage key, std::shared_ptr<const TTriangleList> triangles = nullptr);
  // The picture's style; the map is redrawn when it changes.
  void SetStyle(const TMapStyle& style);
  const TMapStyle& Style() const { return style_; }
  bool HasMap() const { return map_ != nullptr; }
  // No map: the boxes go blank (data opened that gives no map).
  void Clear();
  // The map at mapSize, for pictures.
  TPictureSource Source(QSize mapSize) const;
  QSize PlotSize() const;
  // The screen's device pixel ratio: pictures for the boxes are drawn at
  // their sizes times this.
  qreal PixelRatio() const;
  // While runs compute, the hover readout rests.
  void SetRunning(bool running) { hover_->SetPaused(running); }
  // Draws the map at the box's size now, if the picture has another size;
  // a picture of a map that a run replaced meanwhile is not shown.
  void RedrawNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TPaintBox* plot_;
  TPaintBox* key_;
  THoverReadout* hover_;
  QTimer redraw_;
  // The overlay the style needs, made where parts are missing.
  void CompleteOverlay();
  void Redraw();

  std::shared_ptr<const TContourMap> map_;
  TMapExtents extents_;
  TMapStyle style_;
  std::shared_ptr<const TMapOverlay> overlay_;
  bool restyled_ = false;  // the picture shows another style than style_
};
