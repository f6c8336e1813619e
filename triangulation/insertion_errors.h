// The failures of a triangulation run, with the messages both engines give.
#pragma once

#include <cstdint>
#include <string>

#include "triangulation/point_lists.h"

// "(x, y)" with the shortest text that reads back to the same values, and a
// decimal point whatever the locale.
std::string DescribePoint(const TFloatPoint& P);

[[noreturn]] void FailNoDataPoints();
// Fails unless 0 < count <= most: no points, or "Too many data points to
// triangulate: N given, at most M possible".
void CheckPointCount(int64_t count, int64_t most);

// Insertion failures: "Cannot insert the point (x, y) into the
// triangulation: " and the reason.
[[noreturn]] void FailNoCircleHolds(const TFloatPoint& P);
[[noreturn]] void FailTooFewOutlineEdges(const TFloatPoint& P, int64_t deleted, int64_t edges);
[[noreturn]] void FailVertexListFull(const TFloatPoint& P, int64_t maxPoints);
[[noreturn]] void FailOpenOutline(const TFloatPoint& P);
[[noreturn]] void FailOutlineNotSeen(const TFloatPoint& P);
[[noreturn]] void FailSwallowedPoint(const TFloatPoint& P, const TFloatPoint& swallowed);
