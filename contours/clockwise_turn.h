// The turn a walk along boundary edges takes at a node: the contour-line
// walker and the band-polygon walker both keep to one region by taking, at
// each node, the edge that turns least clockwise from the way back.
#pragma once

// The angle, turning clockwise, from direction `back` to direction `out`
// (both in radians), in [0, 2 pi).
inline long double ClockwiseTurn(long double back, long double out) {
  long double turn = back - out;
  const long double full = 2 * 3.141592653589793238462643383279502884L;
  while (turn < 0) turn += full;
  while (turn >= full) turn -= full;
  return turn;
}
