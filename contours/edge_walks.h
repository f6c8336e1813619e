// Rules the contour-line walker and the band-polygon walker share.
//
// Both walk boundary edges through the nodes of a traced map. At each node
// they take the edge that turns least clockwise from the way back, so that
// a walk keeps to one region. Where an element kept whole meets neighbours
// cut along their common edge, the whole edge is matched with the run of
// the neighbours' shorter edges lying along it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "containers/lists.h"

// The angle, turning clockwise, from direction `back` to direction `out`
// (both in radians), in [0, 2 pi).
inline long double ClockwiseTurn(long double back, long double out) {
  long double turn = back - out;
  const long double full = 2 * 3.141592653589793238462643383279502884L;
  while (turn < 0) turn += full;
  while (turn >= full) turn -= full;
  return turn;
}

// Whether w lies on segment u-v strictly nearer u than `before` does
// (within the rounding of a crossing computed on it).
inline bool OnTheWayBack(const TNode& u, const TNode& v, const TNode& w, const TNode& before) {
  const long double dx = v.X - u.X, dy = v.Y - u.Y;
  const long double square = dx * dx + dy * dy;
  const long double off = (w.X - u.X) * dy - (w.Y - u.Y) * dx;
  const long double at = (w.X - u.X) * dx + (w.Y - u.Y) * dy;
  const long double atBefore = (before.X - u.X) * dx + (before.Y - u.Y) * dy;
  return std::fabs(off) <= std::ldexp(square, -40) && at >= 0 && at < atBefore;
}

// The run of lone edges (sorted by `from`) leading from whole's end back to
// its start along it, in walking order; empty when there is none of at
// least two edges. Edge has members from and to (node indices).
template <typename Edge>
std::vector<Edge> RunBackAlong(const std::vector<TNode>& nodes, const std::vector<Edge>& lone,
                               const Edge& whole) {
  const TNode& u = nodes[whole.from];
  const TNode& v = nodes[whole.to];
  std::vector<Edge> run;
  for (int32_t at = whole.to; at != whole.from;) {
    Edge key{};
    key.from = at;
    const auto range = std::equal_range(lone.begin(), lone.end(), key);
    const auto next = std::find_if(range.first, range.second, [&](const Edge& e) {
      return e.to == whole.from || OnTheWayBack(u, v, nodes[e.to], nodes[at]);
    });
    if (next == range.second) break;
    run.push_back(*next);
    at = next->to;
  }
  if (run.size() < 2 || run.back().to != whole.from) run.clear();
  return run;
}
