// TFastPointGuide: for a point about to be inserted, a triangle near it, so
// that the point location of the fast triangulation walks only a few
// triangles.
//
// All points are known before the first insertion, so they are ranked once
// along a Hilbert curve over their extent (32 bits per axis): points close in
// rank lie close in the plane, at any density. The guide keeps the ranks of
// the inserted points in a TFastRankSet and, per rank, a slot that the
// triangulation gave the point's first new triangle. The hint for a new point
// is the slot of the inserted point nearest in rank, the previous point
// included. A slot may since have been reused by another triangle; reuse
// happens within the hole of a later insertion nearby, so the hint stays near
// and is always a live triangle.
#pragma once

#include <cstdint>
#include <vector>

#include "triangulation/fast_huge_pages.h"
#include "triangulation/fast_rank_set.h"
#include "triangulation/point_lists.h"

class TFastPointGuide {
 public:
  // The points' extent: MinX + [0, RangeX] x MinY + [0, RangeY], both ranges
  // positive and finite. The ranks are worked out on up to `threads` threads.
  TFastPointGuide(const std::vector<TFloatPoint>& points, long double MinX, long double MinY,
                  long double RangeX, long double RangeY, int32_t threads = 1);

  // Up to three slots near point i, -1 for none. Points are inserted in index
  // order: i - 1 is the last one inserted.
  void Hints(int32_t i, int32_t (&hints)[3]) const;
  // Point i is in, with a new triangle at slot. Safe on several threads at
  // once for different points; Hints waits for a quiet guide.
  void Insert(int32_t i, int32_t slot);
  // Point i's position along the curve, 0 .. points - 1: points close in rank
  // lie close in the plane.
  int32_t Rank(int32_t i) const { return rank_[i]; }
  // The points by rank (the inverse of Rank), handed over once.
  std::vector<int32_t> TakeOrder() { return std::move(order_); }
  // Starts loading what Hints will read for a point of this rank.
  void Prefetch(int32_t rank) const {
    __builtin_prefetch(&hint_[rank]);
    inserted_.Prefetch(rank);
  }

 private:
  std::vector<int32_t> rank_;                               // by point
  std::vector<int32_t> order_;                              // by rank: the point
  std::vector<int32_t, THugePageAllocator<int32_t>> hint_;  // by rank
  TFastRankSet inserted_;
};
