// FastTraceBound: before tracing, the most elements that tracing can make of
// a mesh, from its corner values and the levels alone.
//
// Within one element the (non-decreasing) levels cut in turn. Only a piece
// with a corner beyond the tolerance above the level is cut, and a cut adds
// one or two pieces. The nodes a cut adds lie on its level (up to a rounding
// far below the tolerance), so above any later level lie only the element's
// own corners: its highest (value hi) and its middle one (mid; lo the
// lowest). Each cut gives exactly one corner one piece more: a split across,
// the first of the two corners on one side; a split through a vertex, that
// vertex, which lies on the level and so is never above a later one. The
// middle and highest corners share at most one piece (no cut makes two
// pieces sharing two corners of the element), so a level below the middle
// value adds at most one piece to theirs, and a level above it none to the
// highest corner's. Hence, with A levels in [lo, mid] and R in [mid, hi]
// (a level at an end counted in both only raises the bound), the k-th level
// below mid cuts at most k pieces and any later one at most A + 1:
//
//   pieces <= 1 + A (A + 1) + 2 R (A + 1)   and   <= 1 + C (C + 1),
//
// C the levels in [lo, hi]. So an element whose two lower corners share a
// value (a peak) ends in at most 2C + 1 pieces, and one whose levels mostly
// lie below its middle corner in about C^2. The bound assumes values of
// normal magnitude (the tolerance not rounded to zero). The window is served
// every 65536 values and elements.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct TTraceBound {
  int64_t Crossings = 0;        // levels within the value span of each element, summed
  long double Elements = 0.0L;  // at most, after tracing (elements included)
};

// For elements (corner indices into values) and levels in non-decreasing
// order, on up to `threads` threads. Each stretch of elements stops adding
// up once its own sum passes stopAbove, so Elements passes stopAbove exactly
// when the whole sum does; past it, Elements and Crossings are partial and
// depend on the stretches. Below it the sums are exact (whole numbers in 80
// bits, below 2^64, far above any limit): the same bound on any number of
// threads.
TTraceBound FastTraceBound(std::span<const std::array<int32_t, 3>> elements,
                           const std::vector<long double>& values,
                           const std::vector<long double>& levels, long double stopAbove = 1.0E30L,
                           int32_t threads = 1);
