// TBoundaryIndex: a boundary's edges filed by the horizontal strips their
// heights reach, so that the questions asked of the boundary at one place
// (which edges come near this box, is this point inside) look at the few
// edges of a strip or two rather than at every edge of every ring.
//
// With one strip every edge is looked at for every question: the plain way,
// kept to check the filed one against.
#pragma once

#include <cstddef>
#include <vector>

#include "contours/blanking.h"

class TBoundaryIndex {
 public:
  TBoundaryIndex(const TBoundary& boundary, bool oneStrip);

  // Whether an edge's box meets the box low .. high.
  bool Touches(const TPlanePoint& low, const TPlanePoint& high) const;

  // Whether p is inside by the even-odd ray test, over the edges of p's strip
  // (the only ones the ray can cross an odd number of times).
  bool Inside(const TPlanePoint& p) const;

  // visit(a, b) for each edge a-b whose box meets low .. high (an edge
  // reaching over several strips may come more than once).
  template <class TVisit>
  void ForEdgesNear(const TPlanePoint& low, const TPlanePoint& high, TVisit&& visit) const {
    if (high.Y < low_ || low.Y > high_) return;
    for (size_t s = Strip(low.Y); s <= Strip(high.Y); ++s)
      for (const size_t i : strips_[s]) {
        const TEdge& e = edges_[i];
        if (e.lowX <= high.X && e.highX >= low.X && e.lowY <= high.Y && e.highY >= low.Y)
          visit(e.a, e.b);
      }
  }

 private:
  struct TEdge {
    TPlanePoint a, b;
    long double lowY, highY, lowX, highX;
  };

  void AddRing(const TRing& ring);
  size_t Strip(long double y) const;

  std::vector<TEdge> edges_;
  std::vector<std::vector<size_t>> strips_;
  long double low_ = 0, high_ = 0;
};
