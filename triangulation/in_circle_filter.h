// The in-circle filter both exact in-circle tests start with: the
// determinant evaluated in floating point (long double, or double for the
// fast triangulation's pre-filter) with Shewchuk's bound on its rounding
// error. Only when the value clears the bound is its sign certain; otherwise
// the caller goes on to an exact evaluation.
#pragma once

#include <cmath>

namespace exact {

// Unit roundoff of the 64-bit mantissa, and Shewchuk's iccerrboundA for it.
inline constexpr long double kEpsilon = 0x1p-64L;
inline constexpr long double kInCircleErrorBound = (10.0L + 96.0L * kEpsilon) * kEpsilon;

// For the differences of a, b, c (counter-clockwise) to d: +1 or -1 when the
// determinant clears bound times its permanent, 0 when the filter cannot
// decide (an exact tie included).
template <typename T>
int FilteredInCircle(T adx, T ady, T bdx, T bdy, T cdx, T cdy, T bound) {
  const T bdxcdy = bdx * cdy;
  const T cdxbdy = cdx * bdy;
  const T aLift = adx * adx + ady * ady;
  const T cdxady = cdx * ady;
  const T adxcdy = adx * cdy;
  const T bLift = bdx * bdx + bdy * bdy;
  const T adxbdy = adx * bdy;
  const T bdxady = bdx * ady;
  const T cLift = cdx * cdx + cdy * cdy;

  const T det = aLift * (bdxcdy - cdxbdy) + bLift * (cdxady - adxcdy) + cLift * (adxbdy - bdxady);
  const T permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * aLift +
                      (std::fabs(cdxady) + std::fabs(adxcdy)) * bLift +
                      (std::fabs(adxbdy) + std::fabs(bdxady)) * cLift;
  if (!(std::fabs(det) > bound * permanent)) return 0;
  return det > 0 ? 1 : -1;
}

// The filter's arguments: the differences of a, b and c to d, in the type
// of the points' coordinates.
template <typename T>
struct TInCircleDifferences {
  T adx, ady, bdx, bdy, cdx, cdy;
};

template <typename Point>
auto InCircleDifferences(const Point& a, const Point& b, const Point& c, const Point& d) {
  using T = decltype(a.X - d.X);
  return TInCircleDifferences<T>{a.X - d.X, a.Y - d.Y, b.X - d.X, b.Y - d.Y, c.X - d.X, c.Y - d.Y};
}

template <typename T>
int FilteredInCircle(const TInCircleDifferences<T>& d, T bound) {
  return FilteredInCircle(d.adx, d.ady, d.bdx, d.bdy, d.cdx, d.cdy, bound);
}

}  // namespace exact
