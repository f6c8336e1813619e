// The Map menu's layers over the bands: checkable items for the contour
// lines, index lines, labels, data points, mesh and hull.
//
// The items only show and change the layer switches of a TMapStyle; the
// window redraws its last map with the new style (no new triangulation) and
// remembers it. "Index contours every…" asks for the count when checked and
// names it in its text; unchecking it draws every line alike.
#pragma once

#include <functional>

#include "render/map_style.h"

class QAction;
class QMenu;
class QWidget;

struct TLayerActions {
  QAction* Lines = nullptr;
  QAction* IndexEvery = nullptr;
  QAction* Labels = nullptr;
  QAction* Points = nullptr;
  QAction* Mesh = nullptr;
  QAction* Hull = nullptr;
};

// The items appended to menu, checked as style has them; changed gets the
// layer switches after each change (take them with CopyLayers: the style's
// other fields are as first given).
TLayerActions AddLayerActions(QMenu* menu, QWidget* dialogParent, const TMapStyle& style,
                              std::function<void(const TMapStyle&)> changed);

// The layer switches of from set in to, its other fields kept.
void CopyLayers(const TMapStyle& from, TMapStyle& to);
