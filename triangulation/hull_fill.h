// FillConvexHull: the triangulation widened to the whole convex hull.
//
// The triangulation's rows leave out the triangles whose circle holds a
// corner of the enclosing rectangle, so thin triangles along the hull are
// missing. Here the distinct points are triangulated afresh over their whole
// convex hull: swept in X (then Y) order, each new point joined to the hull
// edges it sees and every new edge legalised by the exact in-circle test, so
// the result is a Delaunay triangulation. The given rows are Delaunay too
// (their circles hold no point), so where points lie on one circle and the
// choice of diagonal is free, the given rows' diagonals are put back by flips
// inside such circles, which keep the triangulation Delaunay. The result is
// the given rows unchanged and in their order, followed by the triangles they
// lacked. A point repeated exactly is used by its last copy, as the
// triangulation does. Shared by both engines: they hand over the same rows.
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
