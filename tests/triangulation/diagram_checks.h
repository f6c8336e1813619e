// Checks that a Voronoi diagram is a sound Delaunay triangulation of its
// points (the rectangle's corners included), decided with exact predicates:
// exact_predicates.h where they are exact, else the big integers of
// exact_reference.h.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "exact_reference.h"
#include "tests/support/same_bits.h"
#include "triangulation/exact_predicates.h"
#include "triangulation/voronoi_diagram.h"
#include "triangulation/wide_predicates.h"

namespace checks {

inline bool NeedsBigIntegers(const TPointList& points) {
  exact::wide::TChoice choice;
  for (int32_t i = 0; i < points.Count(); ++i) choice.See(points.Items(i));
  return choice.Wide();
}

inline bool SamePlace(const TFloatPoint& a, const TFloatPoint& b) {
  return a.X == b.X && a.Y == b.Y;
}

// Every triangle counter-clockwise with positive area; links mutual along
// the same edge, run the other way; only the rectangle's sides without a
// neighbour; 2 + 2n triangles for n distinct points (the triangles tile the
// rectangle once); no point strictly inside any triangle's circle; every point
// that is not repeated later is a corner of some triangle.
inline ::testing::AssertionResult IsDelaunayDiagram(const TVoronoiDiagram& diagram) {
  const TPointList& points = diagram.PointList();
  const TVertexList& vertices = diagram.VertexList();
  const bool wide = NeedsBigIntegers(points);
  std::ostringstream fault;

  std::vector<bool> isLast(points.Count(), true);  // no later point at the same place
  int32_t distinct = 0;
  for (int32_t i = 4; i < points.Count(); ++i) {
    for (int32_t j = i + 1; j < points.Count() && isLast[i]; ++j)
      if (SamePlace(points.Items(i), points.Items(j))) isLast[i] = false;
    distinct += isLast[i];
  }
  if (vertices.Count() != 2 + 2 * distinct)
    return ::testing::AssertionFailure()
           << vertices.Count() << " triangles for " << distinct << " distinct points";

  const std::set<std::pair<int32_t, int32_t>> rectangleSides = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  std::vector<bool> used(points.Count(), false);
  for (int32_t v = 0; v < vertices.Count(); ++v) {
    const TVertex V = vertices.Items(v);
    const TFloatPoint a = points.Items(V.Points[0]);
    const TFloatPoint b = points.Items(V.Points[1]);
    const TFloatPoint c = points.Items(V.Points[2]);
    if ((wide ? reference::Orient2D(a, b, c) : exact::Orient2D(a, b, c)) <= 0)
      return ::testing::AssertionFailure() << "triangle " << v << " is not counter-clockwise";
    for (int32_t k = 0; k < 3; ++k) {
      used[V.Points[k]] = true;
      const int32_t from = V.Points[k];
      const int32_t to = V.Points[(k + 1) % 3];
      const int32_t n = V.Neighbours[k];
      if (n == -1) {
        if (!rectangleSides.count({from, to}))
          return ::testing::AssertionFailure()
                 << "triangle " << v << " has no neighbour across " << from << "-" << to;
        continue;
      }
      const TVertex N = vertices.Items(n);
      bool linksBack = false;
      for (int32_t m = 0; m < 3; ++m)
        linksBack |= N.Points[m] == to && N.Points[(m + 1) % 3] == from && N.Neighbours[m] == v;
      if (!linksBack)
        return ::testing::AssertionFailure() << "triangles " << v << " and " << n
                                             << " are not linked back along " << from << "-" << to;
    }
    for (int32_t q = 0; q < points.Count(); ++q) {
      const TFloatPoint& d = points.Items(q);
      if ((wide ? reference::InCircle(a, b, c, d) : exact::InCircle(a, b, c, d)) > 0)
        return ::testing::AssertionFailure()
               << "point " << q << " lies inside the circle of triangle " << v;
    }
  }
  for (int32_t i = 4; i < points.Count(); ++i)
    if (isLast[i] && !used[i]) return ::testing::AssertionFailure() << "point " << i << " vanished";
  return ::testing::AssertionSuccess();
}

// Whether two point lists hold the same bits.
inline bool SameBits(const TPointList& a, const TPointList& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i) {
    const TFloatPoint p = a.Items(i), q = b.Items(i);
    if (!test_support::SameBits(p.X, q.X) || !test_support::SameBits(p.Y, q.Y)) return false;
  }
  return true;
}

}  // namespace checks
