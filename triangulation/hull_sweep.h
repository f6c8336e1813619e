// THullSweep: a Delaunay triangulation of chosen points over their convex
// hull, for filling the triangulation out to the hull (hull_fill.h).
//
// The points are swept in X (then Y) order, each new point joined to the
// hull edges it sees and every new edge legalised by the exact in-circle test
// (plain or wide predicates, as the caller chose for all the points). Edges
// can then be put in by flips inside circles through four or more points, and
// single edges flipped, which is all the fill needs. Triangles keep their
// index for good: a flip rewrites the two it touches in place.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "triangulation/point_lists.h"

// A triangle and the triangles across its edges: Across[k] lies across the
// edge from Corners[k] to Corners[(k + 1) % 3] (-1: the hull).
struct THullTriangle {
  std::array<int32_t, 3> Corners;
  std::array<int32_t, 3> Across;
};

// The distinct points among `among` in X, then Y order, each the last (by
// index) of its copies there.
std::vector<int32_t> SweepOrder(const std::vector<TFloatPoint>& points, std::vector<int32_t> among);

class THullSweep {
 public:
  THullSweep(const std::vector<TFloatPoint>& points, bool wide);

  // Triangulates `order` (distinct points in X, then Y order); false when
  // they all lie on one line.
  bool Run(const std::vector<int32_t>& order);

  // Puts edge u-v in by flipping the edges that cross it; only edges inside
  // a circle through four or more points cross an edge of another Delaunay
  // triangulation, so the flips keep this one Delaunay. False if it fails
  // (or u or v was not swept).
  bool Force(int32_t u, int32_t v);

  // Flips t's edge k. With t = (a, b, c) and u = (b, a, d) across a -> b,
  // t becomes (a, d, c) and u (d, b, c): edge 0 of each faces c.
  std::pair<int32_t, int32_t> Flip(int32_t t, int32_t k);

  const std::vector<THullTriangle>& Triangles() const { return triangles_; }

  // The corner of t opposite its edge a -> b.
  int32_t Apex(int32_t t, int32_t a, int32_t b) const;

  int Orient(int32_t a, int32_t b, int32_t c) const;
  int InCircle(int32_t a, int32_t b, int32_t c, int32_t d) const;

 private:
  int32_t IndexOf(int32_t t, int32_t point) const;
  void Relink(int32_t t, int32_t from, int32_t to);
  int32_t NewTriangle(int32_t a, int32_t b, int32_t c);
  std::vector<int32_t> Around(int32_t u) const;
  void StartFan(const std::vector<int32_t>& line, int32_t p);
  bool Add(int32_t p, int32_t last);
  void Legalize(int32_t first);

  const std::vector<TFloatPoint>& points_;
  bool wide_;
  std::vector<THullTriangle> triangles_;
  std::vector<int32_t> hullNext_, hullPrev_;  // the hull's ring, counter-clockwise
  std::vector<int32_t> hullOwner_;            // the triangle with hull edge p -> hullNext_[p]
  std::vector<int32_t> cornerOf_;             // a triangle with the point as a corner
};
