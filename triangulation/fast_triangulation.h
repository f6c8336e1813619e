// FastTriangulate: the rows of Triangulate (triangulate.h, the exact
// in-circle policy), found without scanning the vertex list.
//
// First version: it still runs the reference diagram, so it shares the
// reference's limit of kMaxTriangulatedPoints points; the engine with point
// location replaces it behind the same interface.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "triangulation/point_lists.h"

// Rows identical, in the same order, to Triangulate(points): the corners of
// each triangle as indices into points, counter-clockwise. Fails as
// Triangulate does, with the same exception types and messages.
std::vector<std::array<int32_t, 3>> FastTriangulate(const std::vector<TFloatPoint>& points);
