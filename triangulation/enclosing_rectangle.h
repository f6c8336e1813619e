// The rectangle the triangulation starts from: it reaches beyond the points'
// extents by half their width on the left and right and half their height
// below and above (at least by one unit in the last place, so that no point
// lies on a side). Shared by both triangulation engines.
#pragma once

#include "triangulation/point_lists.h"

struct TEnclosingRectangle {
  long double X1 = 0.0L;  // left
  long double Y1 = 0.0L;  // bottom
  long double X2 = 0.0L;  // right
  long double Y2 = 0.0L;  // top
};

// From the extents of the points. Raises a platform::FloatError when the
// arithmetic overflows. Without any range in X (or Y) the rectangle has no
// width (or height), and the first insertion fails.
TEnclosingRectangle EnclosingRectangle(long double MinX, long double MinY, long double MaxX,
                                       long double MaxY);
