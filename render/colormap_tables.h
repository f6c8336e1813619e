// The anchor colours of each colour map, written as data (channels 0 .. 1).
//
// A map's colour at a position from 0 to 1 lies on straight lines between
// its anchors, which are evenly spaced unless the table gives positions.
#pragma once

#include <span>

#include "render/colormaps.h"

struct TRgb {
  double Red = 0;
  double Green = 0;
  double Blue = 0;
};

struct TColormapTable {
  std::span<const TRgb> Colors;
  std::span<const double> Positions;  // ascending from 0 to 1; empty: evenly spaced
};

TColormapTable ColormapTable(TColormap map);
