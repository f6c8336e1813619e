// Exact geometric predicates: orientation and in-circle signs.
//
// Both answer with the sign of a determinant of the exact input coordinates,
// never a sign flipped by rounding. Each first evaluates the determinant in
// long double together with a bound on its rounding error (Shewchuk's
// ccwerrboundA and iccerrboundA, for a unit roundoff of 2^-64); only when the
// value lies within the bound is it evaluated again in expansion arithmetic
// (float_expansion.h), which is exact. Ordinary inputs take the fast path;
// ties and near-ties take the exact one.
//
// Valid for finite coordinates whose degree-4 products neither overflow nor
// underflow: nonzero magnitudes from 2^-4000 and differences below 2^4000
// (exact::wide::TChoice in wide_predicates.h tells; the predicates there
// take the rest).
#pragma once

#include "triangulation/point_lists.h"

namespace exact {

// +1 when a, b, c turn counter-clockwise (X to the right, Y upwards), -1 when
// clockwise, 0 when they lie on one line.
int Orient2D(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c);

// The orientation determinant (a - c) x (b - c) itself, twice the signed
// area: its sign exact as above, its value within the fast path's error
// bound, or rounded from the exact value when that was needed.
long double Orient2DDeterminant(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c);

// For a, b, c counter-clockwise: +1 when d lies strictly inside their circle,
// 0 on it, -1 outside (the signs flip for a clockwise a, b, c). When two of
// a, b, c coincide the determinant is 0 for every d.
int InCircle(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
             const TFloatPoint& d);

}  // namespace exact
