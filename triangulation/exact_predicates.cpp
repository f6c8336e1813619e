#include "triangulation/exact_predicates.h"

#include <cmath>

#include "triangulation/float_expansion.h"
#include "triangulation/in_circle_filter.h"

namespace exact {

namespace {

// Relative error bound of the fast orientation below (Shewchuk's
// ccwerrboundA for the 64-bit mantissa; the in-circle one is in
// in_circle_filter.h).
constexpr long double kOrientErrorBound = (3.0L + 16.0L * kEpsilon) * kEpsilon;

int SignOf(long double value) { return value > 0.0L ? 1 : (value < 0.0L ? -1 : 0); }

// The value of an expansion, rounded: summed from the smallest component up.
// Should the smaller components round to the negative of the largest, the sum
// would be 0 or turned over; the largest alone then keeps the exact sign.
long double Estimate(const Expansion& e) {
  long double sum = 0.0L;
  for (long double component : e) sum += component;
  return SignOf(sum) == Sign(e) ? sum : e.back();
}

long double Orient2DExact(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) {
  const Expansion acx = Difference(a.X, c.X);
  const Expansion bcy = Difference(b.Y, c.Y);
  const Expansion acy = Difference(a.Y, c.Y);
  const Expansion bcx = Difference(b.X, c.X);
  return Estimate(Subtract(Product(acx, bcy), Product(acy, bcx)));
}

int InCircleExact(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
                  const TFloatPoint& d) {
  const Expansion adx = Difference(a.X, d.X);
  const Expansion ady = Difference(a.Y, d.Y);
  const Expansion bdx = Difference(b.X, d.X);
  const Expansion bdy = Difference(b.Y, d.Y);
  const Expansion cdx = Difference(c.X, d.X);
  const Expansion cdy = Difference(c.Y, d.Y);

  const Expansion bc = Subtract(Product(bdx, cdy), Product(cdx, bdy));
  const Expansion ca = Subtract(Product(cdx, ady), Product(adx, cdy));
  const Expansion ab = Subtract(Product(adx, bdy), Product(bdx, ady));
  const Expansion aLift = Sum(Product(adx, adx), Product(ady, ady));
  const Expansion bLift = Sum(Product(bdx, bdx), Product(bdy, bdy));
  const Expansion cLift = Sum(Product(cdx, cdx), Product(cdy, cdy));

  return Sign(Sum(Sum(Product(aLift, bc), Product(bLift, ca)), Product(cLift, ab)));
}

}  // namespace

int Orient2D(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) {
  return SignOf(Orient2DDeterminant(a, b, c));
}

long double Orient2DDeterminant(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) {
  const long double left = (a.X - c.X) * (b.Y - c.Y);
  const long double right = (a.Y - c.Y) * (b.X - c.X);
  const long double det = left - right;
  const long double errorBound = kOrientErrorBound * (std::fabs(left) + std::fabs(right));
  if (std::fabs(det) > errorBound) return det;
  return Orient2DExact(a, b, c);
}

int InCircle(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
             const TFloatPoint& d) {
  const int filtered = FilteredInCircle(InCircleDifferences(a, b, c, d), kInCircleErrorBound);
  if (filtered != 0) return filtered;
  return InCircleExact(a, b, c, d);
}

}  // namespace exact
