// Spots on a boundary's grid (TBoundaryIndex::SpotOf) for many points at
// once, and what they tell of whole triangles before anything is traced.
//
// The cut reads each node's spot once and decides most elements from their
// corners' spots alone. A triangle of the data whose corners' spots put it
// wholly outside, clear of the boundary, holds only elements the cut would
// drop (the elements traced in it lie within its box, in the same cells or
// as far beyond the grid), so it need not be traced at all: TrianglesOutside.
// Over any points with X and Y (the data points as read, a map's nodes).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "contours/blanking.h"
#include "contours/boundary_index.h"
#include "platform/run_jobs.h"

// Each point's spot, in ranges on up to `threads` threads.
template <class TPoint>
std::vector<TBoundaryIndex::TSpot> SpotsOf(const std::vector<TPoint>& points,
                                           const TBoundaryIndex& index, int32_t threads) {
  std::vector<TBoundaryIndex::TSpot> spots(points.size());
  platform::RunRanges(points.size(), threads, [&](size_t, size_t first, size_t end) {
    for (size_t n = first; n < end; ++n) spots[n] = index.SpotOf({points[n].X, points[n].Y});
  });
  return spots;
}

// For each triangle (corner numbers into points), whether it lies wholly
// outside the boundary and clear of it; where that is not sure, false.
template <class TPoint>
std::vector<bool> TrianglesOutside(const std::vector<TPoint>& points,
                                   const std::vector<std::array<int32_t, 3>>& triangles,
                                   const TBoundary& boundary, int32_t threads) {
  const TBoundaryIndex index(boundary, false);
  const std::vector<TBoundaryIndex::TSpot> spots = SpotsOf(points, index, threads);
  // Bytes, not bits: the threads write neighbouring triangles.
  std::vector<char> outside(triangles.size(), 0);
  // The corners lie anywhere: those of a few triangles ahead are fetched early.
  constexpr size_t kFetchAhead = 16;
  platform::RunRanges(triangles.size(), threads, [&](size_t, size_t first, size_t end) {
    for (size_t t = first; t < end; ++t) {
      if (t + kFetchAhead < end)
        for (const int32_t n : triangles[t + kFetchAhead]) __builtin_prefetch(&spots[n]);
      const auto& triangle = triangles[t];
      outside[t] = index.SideOf(spots[triangle[0]], spots[triangle[1]], spots[triangle[2]]) ==
                   TBoundaryIndex::TSpotSide::Outside;
    }
  });
  return std::vector<bool>(outside.begin(), outside.end());
}
