// TFastPointGuide: for a point about to be inserted, inserted points near it,
// so that the point location of the fast triangulation walks only a few
// triangles.
//
// All points are known before the first insertion, so they are ranked once
// along a Hilbert curve over their extent (16 bits per axis); points close in
// rank lie close in the plane, at any density. The guide keeps the ranks of
// the inserted points in a TFastRankSet and answers with the inserted points
// ranked nearest below and above the new one.
#pragma once

#include <cstdint>
#include <vector>

#include "triangulation/fast_rank_set.h"
#include "triangulation/point_lists.h"

class TFastPointGuide {
 public:
  // The points' extent: MinX + [0, RangeX] x MinY + [0, RangeY], both ranges
  // positive and finite.
  TFastPointGuide(const std::vector<TFloatPoint>& points, long double MinX, long double MinY,
                  long double RangeX, long double RangeY);

  // The inserted points ranked nearest below and above point i (indices into
  // the points; -1 for none).
  void Neighbours(int32_t i, int32_t& below, int32_t& above) const;
  void Insert(int32_t i) { inserted_.Insert(rank_[i]); }

 private:
  std::vector<int32_t> rank_;   // by point
  std::vector<int32_t> order_;  // by rank
  TFastRankSet inserted_;
};
