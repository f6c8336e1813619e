// TFastInCircle: the sign of exact::InCircle (exact_predicates.h), for the
// fast triangulation, with its exact stage in buffers allocated once.
//
// The long double evaluation with Shewchuk's error bound decides ordinary
// cases, as exact::InCircle does; near-ties (grids are full of them) are
// evaluated exactly with the same expansion arithmetic, here on fixed arrays
// instead of a vector per intermediate. Both are exact, so the signs agree.
#pragma once

#include <vector>

#include "triangulation/point_lists.h"

class TFastInCircle {
 public:
  TFastInCircle();

  // For a, b, c counter-clockwise: +1 when d lies strictly inside their
  // circle, 0 on it, -1 outside.
  int Sign(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c, const TFloatPoint& d);

 private:
  int ExactSign(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
                const TFloatPoint& d);
  std::vector<long double> scratch_;
};
