// Blanking: the parts of a map left out because nothing was measured there.
//
// Two ways to say where: a longest edge (triangles with an edge longer than
// it span a gap in the data, and they and everything traced from them are
// left out), and a boundary, a set of polygons each with an outer ring and
// holes. Inside the boundary means inside an odd number of its rings (the
// rings may not cross, so that is inside an outer ring and outside its
// holes). A convex piece of the map is cut exactly along the boundary by
// clipping each ring to the piece (Sutherland-Hodgman, which is exact for a
// convex clip window); filled together with the even-odd rule the clipped
// rings cover exactly the part of the piece inside the boundary. Where a
// ring crosses the edge two pieces share, both compute the same point: the
// crossing is taken against the edge with its ends in a fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "containers/lists.h"
#include "contours/long_triangles.h"

struct TPlanePoint {
  long double X, Y;
  bool operator==(const TPlanePoint& o) const { return X == o.X && Y == o.Y; }
};

// A ring runs round once; its last point may repeat its first.
using TRing = std::vector<TPlanePoint>;

struct TBoundaryPolygon {
  TRing Outer;
  std::vector<TRing> Holes;
};

using TBoundary = std::vector<TBoundaryPolygon>;

// "" for a usable boundary, else what is wrong with it, naming the polygon and
// ring (counted from 1; ring 1 is the outer ring, ring 2 the first hole).
std::string BoundaryProblem(const TBoundary& boundary);

// Whether (x, y) lies inside the boundary (points on it fall either way).
bool InsideBoundary(const TBoundary& boundary, long double x, long double y);

// The part of the convex counter-clockwise polygon `piece` inside the
// boundary, as rings to be filled together with the even-odd rule; none when
// the piece lies outside, the piece itself when it lies wholly inside.
std::vector<TRing> ClipToBoundary(const TBoundary& boundary, const TRing& piece);

// ClipToBoundary for many pieces, with the same result to the last bit, at a
// cost that follows the boundary near the piece rather than its whole
// length. Each ring's points are filed in a tree of boxes over runs of the
// ring. Clipping a ring against the piece's edges in turn drops a point at
// the first edge it lies outside of, and a run of points all dropped at the
// same edge leaves nothing of its inner points: only the crossings of the
// edges into and out of the run. So the tree is walked for runs whose box is
// plainly (well beyond rounding) dropped at one edge, each such run is
// handed to the clip as its first and last point only, and the clip goes on
// as for the whole ring.
class TBoundaryClipper {
 public:
  explicit TBoundaryClipper(const TBoundary& boundary);
  std::vector<TRing> Clip(const TRing& piece) const;

  struct TBox {
    TPlanePoint low, high;
  };
  // A box in doubles, rounded outwards, so that it holds the box it was made from.
  struct TCoarseBox {
    double lowX, lowY, highX, highY;
  };
  struct TRingBox {
    TRing ring;
    TPlanePoint low, high;
    std::vector<TBox> tree;  // node 1 covers the whole ring, node i's halves are 2i and 2i + 1
    // The tree's boxes in doubles; empty when a coordinate is out of their safe range.
    std::vector<TCoarseBox> coarse;
  };

 private:
  std::vector<TRingBox> rings_;
};
