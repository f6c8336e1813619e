// TBoundaryIndex: a boundary's edges filed so that the questions asked of
// the boundary at one place (which edges come near this box, is this point
// inside) look at a few edges rather than at every edge of every ring.
//
// Two filings: a grid of square-ish cells over the boundary's box, each
// listing the edges whose boxes reach it, and horizontal strips listing the
// edges whose heights reach them. A box meets an edge's box only in cells
// that list the edge, so the grid answers Touches. A cell no edge reaches
// lies wholly inside or wholly outside, found once at its middle; a point
// well inside such a cell (far beyond the rounding of the ray test) takes
// the cell's answer, any other point the even-odd ray test over its strip's
// edges. Every answer is the one the ray test over all edges gives.
//
// A map's elements far from the boundary are decided from their corners'
// spots alone (SpotOf, once a node; SideOf): a corner's cell, or beyond the
// grid, when it lies clear of every cell's border by a margin far beyond
// the rounding of the grid and of the ray test. Corners clear of the borders
// of a block of cells no edge reaches, or all beyond one side of the grid,
// give what Touches and Inside give at the triangle's middle, without
// reading the corners again.
//
// Plain: every edge looked at for every question, the way the filed answers
// are checked against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "contours/blanking.h"

class TBoundaryIndex {
 public:
  TBoundaryIndex(const TBoundary& boundary, bool plain);

  // Whether an edge's box meets the box low .. high.
  bool Touches(const TPlanePoint& low, const TPlanePoint& high) const;

  // Whether p is inside by the even-odd ray test, over the edges of p's strip
  // (the only ones the ray can cross an odd number of times).
  bool Inside(const TPlanePoint& p) const;

  // A point's cell on the grid: column and row, -1 or the grid's side
  // beyond it, kUnsure near a cell's border (or with no grid to ask).
  struct TSpot {
    int16_t Column, Row;
  };
  static constexpr int16_t kUnsure = std::numeric_limits<int16_t>::min();
  TSpot SpotOf(const TPlanePoint& p) const { return {SpotAlong(p.X, 0), SpotAlong(p.Y, 1)}; }

  // For a triangle with corners at spots a, b, c: whether its box touches no
  // edge and its middle is inside (Inside) or outside (Outside), as Touches
  // and Inside would answer; Unsure when the spots cannot tell.
  enum class TSpotSide : uint8_t { Unsure, Inside, Outside };
  TSpotSide SideOf(TSpot a, TSpot b, TSpot c) const;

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
  void FillGrid();
  size_t Strip(long double y) const;
  bool StripInside(const TPlanePoint& p) const;
  // The grid's column or row of a coordinate, clamped to the grid.
  size_t Cell(long double at, long double from, long double scale) const;
  // A coordinate's column (axis 0) or row (axis 1) for SpotOf.
  int16_t SpotAlong(long double at, int axis) const;

  std::vector<TEdge> edges_;
  std::vector<std::vector<size_t>> strips_;
  long double low_ = 0, high_ = 0;
  bool plain_ = false;
  // The grid: side_ x side_ cells from gridLow_, scale_ cells a unit; cell
  // c = row * side_ + column lists cellEdges_[cellStart_[c] .. cellStart_[c + 1]).
  size_t side_ = 0;
  TPlanePoint gridLow_{0, 0}, gridHigh_{0, 0}, scale_{0, 0};
  std::vector<uint32_t> cellStart_, cellEdges_;
  std::vector<char> cellInside_;
  // Whether the grid's cells are wide enough, against the coordinates'
  // size, for spots to be sure.
  bool spots_ = false;
};
