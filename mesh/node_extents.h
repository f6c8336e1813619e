// TNodeExtents: the running extents of a mesh's nodes, for both meshes and
// the tracing that adds nodes to them.
//
// Each node added widens the box, and every range is taken again as it grows:
// a range beyond the float range raises platform's overflow error, so no
// infinite extent reaches the drawing. The first node sets the box.
#pragma once

#include <cmath>

#include "containers/lists.h"
#include "platform/float_errors.h"

struct TNodeExtents {
  // Extents of all nodes; all 0 while there is no node.
  long double MinX = 0.0L, MaxX = 0.0L;
  long double MinY = 0.0L, MaxY = 0.0L;
  long double MinZ = 0.0L, MaxZ = 0.0L;
  long double RangeX = 0.0L, RangeY = 0.0L, RangeZ = 0.0L;

  // Takes node into the box (as the whole box when first).
  void Extend(const TNode& node, bool first) {
    if (first) {
      MinX = MaxX = node.X;
      MinY = MaxY = node.Y;
      MinZ = MaxZ = node.Z;
    } else {
      if (node.X < MinX) MinX = node.X;
      if (node.X > MaxX) MaxX = node.X;
      if (node.Y < MinY) MinY = node.Y;
      if (node.Y > MaxY) MaxY = node.Y;
      if (node.Z < MinZ) MinZ = node.Z;
      if (node.Z > MaxZ) MaxZ = node.Z;
    }
    RangeX = CheckedDifference(MaxX, MinX);
    RangeY = CheckedDifference(MaxY, MinY);
    RangeZ = CheckedDifference(MaxZ, MinZ);
  }

  // a - b, raising the overflow error instead of letting infinity through.
  static long double CheckedDifference(long double a, long double b) {
    const long double difference = a - b;
    if (std::isinf(difference)) platform::RaiseOverflow();
    return difference;
  }
};
