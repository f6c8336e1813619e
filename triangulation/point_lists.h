// The record lists of the triangulation: plane points and Voronoi vertices.
//
// Both use the packed storage of the other lists, grow by 1024 items at a
// time and hold at most 1,048,576 items.
#pragma once

#include <cstdint>

#include "containers/packed_list.h"

inline constexpr int32_t kMaxPointListItems = 1024 * 1024;
inline constexpr int32_t kPointListGrowthStep = 1024;

// One point of the plane.
struct TFloatPoint {
  long double X = 0.0L;
  long double Y = 0.0L;
};

// One Voronoi vertex, that is one Delaunay triangle: its circumcentre and
// squared circumradius, its corners counter-clockwise (indices into the
// diagram's point list) and the vertices across its three edges (-1: none).
// Neighbours[k] lies across the edge from Points[k] to Points[(k + 1) % 3].
struct TVertex {
  long double X = 0.0L;
  long double Y = 0.0L;
  long double RadiusSq = 0.0L;
  int32_t Points[3] = {-1, -1, -1};
  int32_t Neighbours[3] = {-1, -1, -1};
};

template <>
struct ItemCodec<TFloatPoint> {
  static constexpr int32_t Size = 2 * kExtendedSize;
  static void Store(std::byte* at, const TFloatPoint& p) {
    PackedWriter w{at};
    w.Extended(p.X);
    w.Extended(p.Y);
  }
  static TFloatPoint Load(const std::byte* at) {
    PackedReader r{at};
    TFloatPoint p;
    p.X = r.Extended();
    p.Y = r.Extended();
    return p;
  }
};

template <>
struct ItemCodec<TVertex> {
  static constexpr int32_t Size = 3 * kExtendedSize + 6 * 4;
  static void Store(std::byte* at, const TVertex& v) {
    PackedWriter w{at};
    w.Extended(v.X);
    w.Extended(v.Y);
    w.Extended(v.RadiusSq);
    for (int32_t p : v.Points) w.Int(p);
    for (int32_t n : v.Neighbours) w.Int(n);
  }
  static TVertex Load(const std::byte* at) {
    PackedReader r{at};
    TVertex v;
    v.X = r.Extended();
    v.Y = r.Extended();
    v.RadiusSq = r.Extended();
    for (int32_t& p : v.Points) p = r.Int();
    for (int32_t& n : v.Neighbours) n = r.Int();
    return v;
  }
};

using TPointList = PackedList<TFloatPoint, kPointListGrowthStep, kMaxPointListItems>;
using TVertexList = PackedList<TVertex, kPointListGrowthStep, kMaxPointListItems>;
