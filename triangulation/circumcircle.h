// Circumcircles of the triangulation's triangles, by fixed formulas in a
// fixed order.
//
// Both triangulation engines compute every new triangle's circle with these
// functions, so the centres, and the floating-point errors their arithmetic
// raises (overflow, or a division by zero for corners on one line), are the
// same to the last bit in both.
#pragma once

#include "triangulation/point_lists.h"

struct TCircumcircle {
  long double X = 0.0L;  // centre
  long double Y = 0.0L;
  long double RadiusSq = 0.0L;  // squared radius
};

// The circle through p0, p1 and p2. Corners on one line divide by zero: 0/0
// and x/0 raise a platform::FloatError. For distinct corners whose products
// cancel to zero anyway (two corners a unit in the last place apart) the
// centre is measured from the shortest edge instead. Other overflows only set
// the floating-point status flags, for the caller's check.
TCircumcircle Circumcircle(const TFloatPoint& p0, const TFloatPoint& p1, const TFloatPoint& p2);

// The circle of the enclosing rectangle (X1, Y1)-(X2, Y2), shared by the two
// triangles it starts as. Raises a platform::FloatError when its arithmetic
// overflows.
TCircumcircle RectangleCircumcircle(long double X1, long double Y1, long double X2, long double Y2);
