#include "triangulation/circumcircle.h"

#include "platform/float_errors.h"
#include "triangulation/exact_predicates.h"

namespace {

// For corners not on one line whose products in D still cancel to zero: two
// of them lie within a few units in the last place of each other, far from
// the third. Measured from an end o of the shortest edge the centre needs no
// such cancellation, and the exact orientation gives the denominator.
void SetCircumcentreFromShortestEdge(TCircumcircle& W, const TFloatPoint& p0, const TFloatPoint& p1,
                                     const TFloatPoint& p2) {
  auto lengthSq = [](const TFloatPoint& a, const TFloatPoint& b) {
    return (b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y);
  };
  const long double l01 = lengthSq(p0, p1), l12 = lengthSq(p1, p2), l20 = lengthSq(p2, p0);
  // o, u, v: the corners turned so that o-u is the shortest edge.
  const TFloatPoint& o = l01 <= l12 && l01 <= l20 ? p0 : (l12 <= l20 ? p1 : p2);
  const TFloatPoint& u = &o == &p0 ? p1 : (&o == &p1 ? p2 : p0);
  const TFloatPoint& v = &o == &p0 ? p2 : (&o == &p1 ? p0 : p1);
  const long double ux = u.X - o.X, uy = u.Y - o.Y;
  const long double vx = v.X - o.X, vy = v.Y - o.Y;
  const long double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
  const long double twiceDenominator = 2.0L * exact::Orient2DDeterminant(u, v, o);
  W.X = o.X + platform::CheckedDivide(vy * uu - uy * vv, twiceDenominator);
  W.Y = o.Y + platform::CheckedDivide(ux * vv - vx * uu, twiceDenominator);
}

}  // namespace

// The formulas and their order of evaluation are fixed: the centres must
// come out the same to the last bit on every run.
TCircumcircle Circumcircle(const TFloatPoint& p0, const TFloatPoint& p1, const TFloatPoint& p2) {
  const long double x0 = p0.X, y0 = p0.Y;
  const long double x1 = p1.X, y1 = p1.Y;
  const long double x2 = p2.X, y2 = p2.Y;

  TCircumcircle W;
  const long double f = ((x0 * x0 - x1 * x1) + y0 * y0) - y1 * y1;
  const long double g = ((x1 * x1 - x2 * x2) + y1 * y1) - y2 * y2;
  const long double D = (x0 - x1) * (y1 - y2) - (x1 - x2) * (y0 - y1);
  const long double E = (x1 - x2) * (y0 - y1) - (x0 - x1) * (y1 - y2);
  if (D == 0.0L && exact::Orient2D(p0, p1, p2) != 0) {
    SetCircumcentreFromShortestEdge(W, p0, p1, p2);
  } else {
    // Corners on one line make D (and E) zero: 0/0 and x/0 raise their errors.
    W.X = platform::CheckedDivide(((y1 - y2) * f - (y0 - y1) * g) * 0.5L, D);
    W.Y = platform::CheckedDivide(((x1 - x2) * f - (x0 - x1) * g) * 0.5L, E);
  }
  W.RadiusSq = (x0 - W.X) * (x0 - W.X) + (y0 - W.Y) * (y0 - W.Y);
  return W;
}

TCircumcircle RectangleCircumcircle(long double X1, long double Y1, long double X2,
                                    long double Y2) {
  platform::FloatErrorScope floatErrors;
  TCircumcircle circle;
  circle.X = (X1 + X2) * 0.5L;
  circle.Y = (Y1 + Y2) * 0.5L;
  circle.RadiusSq = ((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1)) * 0.25L;
  floatErrors.Check();
  return circle;
}
