// Orientation and in-circle signs for any finite coordinates.
//
// The predicates of exact_predicates.h are exact only while no product of
// coordinate differences underflows or overflows. Data whose coordinates
// span more than that (a coordinate of 1e-4000 beside one of 1, a rectangle
// side of 1e1300) would get signs flipped by lost bits, and the triangulation
// would fall apart into holes no insertion can fill. Here every coordinate
// is first written as an integer times 2^base, base being the weight of the
// lowest bit among the coordinates of the test, and the determinant is
// evaluated in arbitrary-precision integers (GMP): exact for every finite
// long double, and much slower, so it serves only the runs that need it.
#pragma once

#include "triangulation/point_lists.h"

namespace exact::wide {

// Which predicates a triangulation takes: shown every point and every corner
// of the enclosing rectangle, Wide() says whether exact::Orient2D and
// exact::InCircle could lose bits on some of them. They cannot when each
// nonzero coordinate is at least 2^-4000 in magnitude and no two coordinates
// differ by 2^4000 or more: every product of up to four differences then
// lies on a grid of normal floats and stays below the largest one. Sets with
// a coordinate that is not finite stay with exact:: (nothing is exact there).
class TChoice {
 public:
  void See(const TFloatPoint& p);
  // As if this had seen what other saw too.
  void Join(const TChoice& other);
  bool Wide() const;

 private:
  bool finite_ = true;
  bool seen_ = false;
  long double smallest_ = 0.0L;  // nonzero magnitude; 0 while none seen
  long double minX_ = 0.0L, maxX_ = 0.0L, minY_ = 0.0L, maxY_ = 0.0L;
};

// As exact::Orient2D, for any finite coordinates.
int Orient2D(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c);

// As exact::InCircle, for any finite coordinates.
int InCircle(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
             const TFloatPoint& d);

}  // namespace exact::wide
