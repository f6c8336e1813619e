// Triangulate: the Delaunay triangulation of a list of points.
#pragma once

#include <memory>

#include "containers/tables.h"
#include "triangulation/point_lists.h"

// One row per triangle, three columns: indices into points of the corners,
// counter-clockwise. Triangles of the enclosing rectangle's corners are left
// out, so the table need not cover the convex hull. points is only read.
// Fails with a platform::FloatError when all points share one X or one Y.
std::unique_ptr<TLongIntTable> Triangulate(const TPointList& points);
