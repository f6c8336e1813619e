// TrianglesLongerThan: the triangles that span a gap in the data.
//
// For each triangle (three node indices), whether any of its edges is longer
// than a length, as hypot measures it. Over any points with X and Y (the
// data points as read, a map's nodes), so that no copy of them is made; in
// ranges on up to `threads` threads when there are many.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/run_jobs.h"

template <class TPoint>
std::vector<bool> TrianglesLongerThan(const std::vector<TPoint>& nodes,
                                      const std::vector<std::array<int32_t, 3>>& triangles,
                                      long double maxEdge, int32_t threads = 1) {
  // hypot decides, but it is slow: the square of the length settles every
  // edge clearly shorter or longer (its rounding is far inside 2^-40), and
  // only the near ties, or squares out of the normal range, ask hypot.
  const long double square = maxEdge * maxEdge;
  const long double shorter = square * (1 - 0x1p-40L), longerSquare = square * (1 + 0x1p-40L);
  const bool squares = std::isnormal(shorter) && std::isnormal(longerSquare);
  auto isLonger = [&](long double dx, long double dy) {
    const long double length2 = dx * dx + dy * dy;
    if (squares && std::isnormal(length2)) {
      if (length2 < shorter) return false;
      if (length2 > longerSquare) return true;
    }
    return std::hypot(dx, dy) > maxEdge;
  };
  // The nodes lie anywhere in memory: those of a few triangles ahead are
  // fetched early rather than waited for in turn.
  constexpr size_t kFetchAhead = 8;
  // Bytes, not bits: the threads write neighbouring triangles.
  std::vector<char> longer(triangles.size(), 0);
  auto range = [&](size_t first, size_t end) {
    for (size_t t = first; t < end; ++t) {
      if (t + kFetchAhead < end)
        for (const int32_t n : triangles[t + kFetchAhead]) {
          __builtin_prefetch(&nodes[n].X);
          __builtin_prefetch(&nodes[n].Y);
        }
      for (int32_t k = 0; k < 3 && !longer[t]; ++k) {
        const TPoint& a = nodes[triangles[t][k]];
        const TPoint& b = nodes[triangles[t][(k + 1) % 3]];
        if (isLonger(b.X - a.X, b.Y - a.Y)) longer[t] = 1;
      }
    }
  };
  platform::RunRanges(triangles.size(), threads,
                      [&](size_t, size_t first, size_t end) { range(first, end); });
  return std::vector<bool>(longer.begin(), longer.end());
}
