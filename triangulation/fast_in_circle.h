// TFastInCircle: the signs of exact::InCircle and exact::Orient2D
// (exact_predicates.h) for the fast triangulation, with the in-circle test's
// exact stage in buffers allocated once.
//
// The long double evaluation with Shewchuk's error bound decides ordinary
// cases, as exact::InCircle does; near-ties (grids are full of them) are
// evaluated exactly with the same expansion arithmetic, here on fixed arrays
// instead of a vector per intermediate. Both are exact, so the signs agree.
//
// With double pre-filters (for coordinates whose nonzero magnitudes lie
// within [2^-170, 2^238)) each test is first evaluated in double, from the
// long double differences rounded to double, which is quicker than the 80-bit
// unit. A difference of two such coordinates is 0 or of magnitude within
// [2^-233, 2^239) (both are multiples of 2^-233), so it keeps a relative
// error below 2^-53 + 2^-64 + 2^-117 once in double; no product of up to four
// differences overflows or underflows (a difference of products that falls
// below the normal range is exact), and an underflowing last product errs by
// less than 2^-1074, far below the bound's slack when anything is nonzero.
// Shewchuk's bounds for errors of at most epsilon in the differences and in
// every operation, (3 + 16 eps) eps and (10 + 96 eps) eps times the
// permanent, are taken with room to spare: 8 and 16 times 2^-53. A test the
// bound leaves undecided goes on as without the pre-filter: the sign comes
// out the same either way.
#pragma once

#include <vector>

#include "triangulation/point_lists.h"

class TFastInCircle {
 public:
  // doubleFilters only for coordinates as described above (0 or of a
  // magnitude within [2^-170, 2^238)).
  explicit TFastInCircle(bool doubleFilters = false);

  // For a, b, c counter-clockwise: +1 when d lies strictly inside their
  // circle, 0 on it, -1 outside.
  int Sign(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c, const TFloatPoint& d);
  // exact::Orient2D(a, b, c).
  int Orient(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) const;

 private:
  int ExactSign(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
                const TFloatPoint& d);
  std::vector<long double> scratch_;
  bool doubleFilters_;
};
