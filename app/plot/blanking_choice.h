// TBlanking: which parts of the map a run leaves blank, and how far the
// triangulation reaches.
//
//  - FillHull: the triangles the triangulation leaves out along the convex
//    hull are added (FillConvexHull), before anything else;
//  - LongerThan > 0: triangles with an edge longer than it are left out of
//    the mesh, so nothing is traced, drawn or exported from them;
//  - Boundary: the traced map is cut to the inside of these polygons
//    (CutMapToBoundary); its lines are clipped from the map before the cut:
//    as Lines says, later from the whole map kept for them (the window,
//    where lines may be turned on at any time), or during the run, on a
//    thread of their own beside the cut, or not at all (the command line,
//    which draws and exports once). Keeping nothing of the whole map lets
//    the cut take over its node and value stores instead of copying them.
// The default leaves the run exactly as it was. Both engines apply the same
// steps to the same triangles and the same map, so they still agree bit for
// bit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contours/blanking.h"
#include "contours/boundary_lines.h"
#include "contours/contour_map.h"
#include "triangulation/point_lists.h"

struct TBlanking {
  long double LongerThan = 0;  // 0: no triangle left out for its length
  bool FillHull = false;
  std::shared_ptr<const TBoundary> Boundary;  // none: the whole map
  enum class TLines : uint8_t { KeepWholeMap, MakeWithRun, None };
  TLines Lines = TLines::KeepWholeMap;
};

// A longest edge typed as text: a finite number above 0 in the C locale's
// notation; otherwise std::invalid_argument saying what is expected.
long double ParseLongestEdge(const std::string& text);

// Whether blanking changes the triangles the mesh is built from.
bool ShapesTriangles(const TBlanking& blanking);
// Whether blanking changes anything at all.
bool IsBlanking(const TBlanking& blanking);

// The triangulation's rows as the mesh takes them: the hull filled, then the
// long triangles left out (the rest in their order).
std::vector<std::array<int32_t, 3>> ShapeTriangles(const std::vector<TFloatPoint>& points,
                                                   std::vector<std::array<int32_t, 3>> rows,
                                                   const TBlanking& blanking);

// For each row, whether the boundary cut leaves nothing of it (rows wholly
// outside, clear of the boundary: TrianglesOutside); none without a
// boundary, or where tracing may raise a float error (a value at or beyond
// kSafeMagnitude), so that such a run fails as it did. Such rows stay the
// run's but are left out of the mesh, so that they are not traced only to
// be cut away.
std::vector<bool> RowsCutAway(const std::vector<TFloatPoint>& points,
                              const std::vector<long double>& values,
                              const std::vector<std::array<int32_t, 3>>& rows,
                              const TBlanking& blanking);

// The traced map cut to the boundary (or the map itself without one), and
// where its lines come from (blanking's Lines): the whole map, to be clipped
// to the boundary, the lines made beside the cut, or nothing.
struct TBlankedMap {
  std::shared_ptr<const TContourMap> Map;
  TLineSource Lines;
};
TBlankedMap BlankMap(TContourMap whole, const TBlanking& blanking);
