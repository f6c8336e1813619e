// TFastPointGuide: for a point about to be inserted, a triangle near it, so
// that the point location of the fast triangulation walks only a few
// triangles.
//
// All points are known before the first insertion, so they are ranked once
// along a Hilbert curve over their extent (32 bits per axis): points close in
// rank lie close in the plane, at any density. The guide keeps the ranks of
// the inserted points in a TFastRankSet and, per rank, a slot that the
// triangulation gave the point's first new triangle. For a new point it names
// the inserted points nearest in rank on either side; the triangulation
// starts from the slot of the one nearest in the plane (or of the previous
// point), comparing the points themselves, which lie next to the new one in
// memory (the slots may lie anywhere). A slot may since have been reused by another
// triangle; reuse happens within the hole of a later insertion nearby, so the
// hint stays near and is always a live triangle.
#pragma once

#include <cstdint>
#include <vector>

#include "triangulation/fast_huge_pages.h"
#include "triangulation/fast_rank_set.h"
#include "triangulation/point_lists.h"

class TFastPointGuide {
 public:
  // The points' extent: MinX + [0, RangeX] x MinY + [0, RangeY], both ranges
  // positive and finite.
  TFastPointGuide(const std::vector<TFloatPoint>& points, long double MinX, long double MinY,
                  long double RangeX, long double RangeY);

  // The ranks of the inserted points nearest in rank to point i below and
  // above, -1 for none.
  void Neighbours(int32_t i, int32_t& below, int32_t& above) const;
  // The slot given with the inserted point of this rank.
  int32_t Hint(int32_t rank) const { return hint_[rank]; }
  // Point i is in, with a new triangle at slot.
  void Insert(int32_t i, int32_t slot);
  // Point i's position along the curve, 0 .. points - 1: points close in rank
  // lie close in the plane.
  int32_t Rank(int32_t i) const { return rank_[i]; }
  // Starts loading what Neighbours and Hint will read for a point of this rank.
  void Prefetch(int32_t rank) const {
    __builtin_prefetch(&hint_[rank]);
    inserted_.Prefetch(rank);
  }

 private:
  std::vector<int32_t> rank_;                               // by point
  std::vector<int32_t, THugePageAllocator<int32_t>> hint_;  // by rank
  TFastRankSet inserted_;
};
