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

// Each point's spot, in `jobs` ranges on up to `threads` threads.
template <class TPoint>
std::vector<TBoundaryIndex::TSpot> SpotsOf(const std::vector<TPoint>& points,
                                           const TBoundaryIndex& index, size_t jobs,
                                           int32_t threads) {
  std::vector<TBoundaryIndex::TSpot> spots(points.size());
  platform::RunJobs(jobs, threads, [&](size_t job) {
    const size_t end = spots.size() * (job + 1) / jobs;
    for (size_t n = spots.size() * job / jobs; n < end; ++n)
      spots[n] = index.SpotOf({points[n].X, points[n].Y});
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
  // A few ranges a thread, when there is enough to share.
  constexpr size_t kLeastShared = 65536, kRangesPerThread = 8;
  const size_t workers = std::clamp<size_t>(triangles.size() / kLeastShared, 1,
                                            static_cast<size_t>(std::max(threads, 1)));
  const size_t jobs = workers > 1 ? workers * kRangesPerThread : 1;
  const std::vector<TBoundaryIndex::TSpot> spots =
      SpotsOf(points, index, jobs, static_cast<int32_t>(workers));
  // Bytes, not bits: the threads write neighbouring triangles.
  std::vector<char> outside(triangles.size(), 0);
  // The corners lie anywhere: those of a few triangles ahead are fetched early.
  constexpr size_t kFetchAhead = 16;
  platform::RunJobs(jobs, static_cast<int32_t>(workers), [&](size_t job) {
    const size_t first = triangles.size() * job / jobs, end = triangles.size() * (job + 1) / jobs;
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
