// TPlotView: the last run's contour map behind the plot box.
//
// The window hands over every successful run's map and extents. The view
// keeps them, so that without a new triangulation
//  - the map is redrawn at the box's new size after the window is resized:
//    a drag's many resizes are coalesced by a short single-shot timer into a
//    redraw once the size has rested, and until then the old picture stays
//    in place (the box never goes blank, so nothing flickers);
//  - the hover readout (hover_readout.h) can say what lies under the mouse;
//  - pictures of any size can be exported or copied (picture_export.h);
//  - the map can be recoloured with another colour map: its bands stay,
//    only their colours change, and the map and its key are drawn anew;
//  - the map is drawn in the window's picture style (map_style.h): true
//    scale, axes, title, laid out by LayOutMapScene as every export is, so
//    the box shows what an export of its size holds. A classic style shows
//    the run's own picture; any other is drawn anew as the run ends. On a
//    high-density screen a styled picture is laid out at the box's size and
//    drawn at the screen's resolution, so its text keeps its size.
// The key is not redrawn on a resize: it keeps its size. A classic style
// shows the fixed key; any other the readable key (units, the data's ends,
// thinned labels) laid out in the key box by the exports' own layout.
// The layers over the bands (lines, labels, points, mesh, hull) follow the
// view's style too: a change redraws the map from the kept map and
// triangles, and what they draw from (the overlay) is made once per map.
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
#include <QRect>
#include <QSize>
#include <QTimer>
#include <memory>

#include "app/files/picture_export.h"
#include "app/window/hover_readout.h"
#include "contours/contour_map.h"
#include "contours/level_choice.h"
#include "render/colormaps.h"
#include "render/map_layout.h"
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
  // levels is the rule the run traced (index lines are counted by it).
  void Show(std::shared_ptr<const TContourMap> map, const TLevelRule& levels,
            const TMapExtents& extents, QImage plot, QImage key,
            std::shared_ptr<const TTriangleList> triangles = nullptr, TLineSource lines = {});
  // The shown map's contour lines, as its lines layer draws them.
  TMapLines Lines();
  const TMapStyle& Style() const { return style_; }
  bool HasMap() const { return map_ != nullptr; }
  // No map: the boxes go blank (data opened that gives no map).
  void Clear();
  // The map at mapSize in the window's style, for pictures.
  TPictureSource Source(QSize mapSize) const;
  // The style maps are drawn in; the map and the key on screen are drawn anew.
  void SetStyle(const TMapStyle& style);
  // The axes' titles of the next map shown (the grid's column titles).
  void SetAxisTitles(TAxisTitles titles) { titles_ = std::move(titles); }
  QSize PlotSize() const;
  // The screen's device pixel ratio: pictures for the boxes are drawn at
  // their sizes times this.
  qreal PixelRatio() const;
  // While runs compute, the hover readout rests.
  void SetRunning(bool running) { hover_->SetPaused(running); }
  const THoverReadout& Hover() const { return *hover_; }
  // Draws the map at the box's size now, if the picture has another size;
  // a picture of a map that a run replaced meanwhile is not shown.
  void RedrawNow();
  // The map on screen in colormap's colours, map and key drawn anew; nothing
  // happens when it has them already.
  void Recolor(TColormap colormap, bool reverse);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Draws the map at the box's size.
  void DrawMap();
  // Draws the key in the view's style: the fixed key, or the readable key
  // fitted to the key box.
  void DrawKey();
  // The map as the box shows it: at the box's device pixels.
  TPictureSource ScreenSource() const;
  // Where the map lies on the picture the box shows (the hover's frame).
  QRect MapRect(const TPictureSource& source) const;
  // The overlay the style needs, made where parts are missing.
  void CompleteOverlay();

  TPaintBox* plot_;
  TPaintBox* key_;
  // The picture shows another map than map_ (drawing it was abandoned).
  bool pictureOld_ = false;
  THoverReadout* hover_;
  QTimer redraw_;

  std::shared_ptr<const TContourMap> map_;
  TLevelRule levels_;  // the rule map_'s levels came from
  TMapExtents extents_;
  TMapStyle style_;
  TAxisTitles titles_;
  std::shared_ptr<const TMapOverlay> overlay_;
};
