// Shadow filters: the fast triangulation's first try at an orientation or
// in-circle sign, in double, from a copy of the points rounded to double
// (their shadows: half the memory of the long double points, and no x87
// loads). They decide ordinary cases; anything else goes on to the long
// double tests of fast_in_circle.h, so the sign comes out the same either way.
//
// Why the bound holds. Let M bound every coordinate's magnitude and
// u = 2^-53. A shadow is its coordinate rounded to nearest, off by at most
// u |x|, so a difference of two shadows, rounded once more, is off the exact
// difference of the coordinates by at most u (|a| + |b|) + u |a~ - b~|
// <= 4 u M (1 + u): at most eta = 5 u M, whatever the difference's size.
// Each sign is that of a sum of degree-2 (orientation) or degree-4
// (in-circle) monomials in the differences d. Over exact differences d + e,
// |e| <= eta, a monomial moves by at most prod(|d| + eta) - prod(|d|), so the
// determinant of the shadows' differences is off the points' by at most
// P(|d| + eta) - P(|d|), P the permanent (the sum of the monomials'
// magnitudes). Rounding while evaluating the determinant adds at most
// 16 u P(|d|) (Shewchuk's bounds, with room). The two permanents are sums of
// positive terms, each computed with at most 7 (P) and 11 (P+, the widening
// included) roundings along any of its products, so they err by under 7 u
// and 11 u of themselves: the bound below, (P+ - P) (1 + 8 u) + 64 u P+ with
// P+ = P(|d| + eta), covers the 34 u P+ and more that all of it comes to.
//
// Range. Filters are only used for coordinates whose nonzero magnitudes lie
// within [2^-170, 2^238) (as fast_in_circle.h's): shadows then neither
// overflow nor underflow, a nonzero difference is at least 2^-222, eta is
// at least 2^-221, and no product of up to four terms, or of the bound,
// leaves the normal range.
#pragma once

#include <cmath>

// A point rounded to double. Left unset when made, as large arrays of them
// are filled on several threads right after.
struct TShadowPoint {
  double X;
  double Y;
};

namespace shadow {

inline constexpr double kUnit = 0x1p-53;

// eta above for coordinates of magnitude at most maxMagnitude. Rounded to
// nearest on the way to double and in the product, 5 u M still comes to at
// least the 4 u M (1 + u) needed.
inline double DifferenceSlack(long double maxMagnitude) {
  return 5.0 * static_cast<double>(maxMagnitude) * kUnit;
}

// The sign bound from the permanent P of |d| and P+ of |d| + eta.
inline double Bound(double permanent, double widened) {
  return (widened - permanent) * (1.0 + 0x1p-50) + widened * 0x1p-47;
}

// exact::Orient2D(a, b, c)'s sign (+1 counter-clockwise, -1 clockwise) when
// the shadows decide it, else 0.
inline int Orient(const TShadowPoint& a, const TShadowPoint& b, const TShadowPoint& c,
                  double slack) {
  const double acx = a.X - c.X, bcy = b.Y - c.Y;
  const double acy = a.Y - c.Y, bcx = b.X - c.X;
  const double left = acx * bcy, right = acy * bcx;
  const double det = left - right;
  const double permanent = std::fabs(left) + std::fabs(right);
  const double widened = (std::fabs(acx) + slack) * (std::fabs(bcy) + slack) +
                         (std::fabs(acy) + slack) * (std::fabs(bcx) + slack);
  if (!(std::fabs(det) > Bound(permanent, widened))) return 0;
  return det > 0 ? 1 : -1;
}

// For a, b, c counter-clockwise: +1 when d lies strictly inside their circle,
// -1 outside, when the shadows decide it; else 0.
inline int InCircle(const TShadowPoint& a, const TShadowPoint& b, const TShadowPoint& c,
                    const TShadowPoint& d, double slack) {
  const double adx = a.X - d.X, ady = a.Y - d.Y;
  const double bdx = b.X - d.X, bdy = b.Y - d.Y;
  const double cdx = c.X - d.X, cdy = c.Y - d.Y;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double aLift = adx * adx + ady * ady;
  const double bLift = bdx * bdx + bdy * bdy;
  const double cLift = cdx * cdx + cdy * cdy;
  const double det =
      aLift * (bdxcdy - cdxbdy) + bLift * (cdxady - adxcdy) + cLift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * aLift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * bLift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * cLift;
  // The same permanent with every |d| widened by the slack.
  const double ax = std::fabs(adx) + slack, ay = std::fabs(ady) + slack;
  const double bx = std::fabs(bdx) + slack, by = std::fabs(bdy) + slack;
  const double cx = std::fabs(cdx) + slack, cy = std::fabs(cdy) + slack;
  const double widened = (bx * cy + cx * by) * (ax * ax + ay * ay) +
                         (cx * ay + ax * cy) * (bx * bx + by * by) +
                         (ax * by + bx * ay) * (cx * cx + cy * cy);
  if (!(std::fabs(det) > Bound(permanent, widened))) return 0;
  return det > 0 ? 1 : -1;
}

}  // namespace shadow
