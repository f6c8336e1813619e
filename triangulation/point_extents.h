// The box around the data points that both triangulations build their
// enclosing rectangle from, and the check of how many points they take.
#pragma once

#include <cstdint>

#include "triangulation/insertion_errors.h"
#include "triangulation/point_lists.h"

struct TPointExtents {
  long double MinX, MaxX, MinY, MaxY;
};

// pointAt(i) for i in [0, count), count > 0: the smallest and the largest
// coordinates, by strict comparison (a NaN never replaces the first point's).
template <class PointAt>
TPointExtents PointExtentsOf(int64_t count, PointAt pointAt) {
  const TFloatPoint first = pointAt(0);
  TPointExtents e{first.X, first.X, first.Y, first.Y};
  for (int64_t i = 1; i < count; ++i) {
    const TFloatPoint p = pointAt(i);
    if (p.X < e.MinX) e.MinX = p.X;
    if (p.X > e.MaxX) e.MaxX = p.X;
    if (p.Y < e.MinY) e.MinY = p.Y;
    if (p.Y > e.MaxY) e.MaxY = p.Y;
  }
  return e;
}
