// FillConvexHull: the triangulation widened to the whole convex hull.
//
// The triangulation's rows leave out the triangles whose circle holds a
// corner of the enclosing rectangle, so thin pockets between the rows'
// outline and the hull stay empty. Only those pockets are triangulated here:
// the points on the outline or in no row are swept into a Delaunay
// triangulation (hull_sweep.h), the outline's edges put in (they are
// Delaunay edges of these points too, their rows' circles being empty), and
// the triangles on the far side of the outline kept. Their circles hold none
// of the points left out, which all lie inside the outline, so the result is
// a Delaunay triangulation of all the points over their hull. Where four or
// more corners of added triangles lie on one circle, the diagonals are a free
// choice: such a polygon is made a fan from its first corner in X, then Y
// order, so the result depends on the points and rows alone. The result is
// the given rows unchanged and in their order, followed by the triangles
// added, each lowest index first, in increasing order. A point repeated
// exactly is used by its last copy, as the triangulation does. Shared by both
// engines: they hand over the same rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "triangulation/point_lists.h"

// The rows of points' Delaunay triangulation over their convex hull: rows
// first, then the triangles added (counter-clockwise). rows must be Delaunay
// triangles of points (as Triangulate gives). With fewer than three points
// off one line, or a coordinate that is not finite, rows come back as given.
std::vector<std::array<int32_t, 3>> FillConvexHull(const std::vector<TFloatPoint>& points,
                                                   std::vector<std::array<int32_t, 3>> rows);
