// CutMapToBoundary: a traced map cut exactly along a boundary (blanking.h).
//
// Elements wholly inside the boundary stay as they are, elements wholly
// outside go; an element the boundary runs through is clipped to it
// (ClipToBoundary) and the part inside, filled by the even-odd rule, is cut
// into triangles of the element's band: vertical lines through every corner
// of the clipped rings split it into slabs, in each slab the rings' edges are
// sorted by height and taken in pairs, and each pair bounds a trapezoid of
// two triangles. New corners are new nodes, valued by linear interpolation
// over the element. So the result is a TContourMap like any other, one that
// every drawing and export reads unchanged, and the same for either engine.
// Where one element's pieces put a corner inside another's edge, that
// element is cut through it too, so neighbours meet corner to corner.
//
// Finding the elements the boundary touches goes through an index of the
// boundary's edges in horizontal strips, and clipping one goes through the
// rings' trees of boxes (TBoundaryClipper), so a large map costs a few edge
// tests per element, not a pass over the whole boundary.
#pragma once

#include <functional>

#include "contours/blanking.h"
#include "contours/contour_map.h"

// The part of map inside boundary (which BoundaryProblem passed); empty
// elements when none of it is inside. A large map is cut on up to `threads`
// threads (the window kept alive meanwhile), with the same bits as one.
TContourMap CutMapToBoundary(const TContourMap& map, const TBoundary& boundary,
                             int32_t threads = 1);

// The same of a map done with: the cut takes over its node and value stores
// where they have room for the new nodes instead of copying them, once
// othersDone (if any) has returned (whoever else reads the map meanwhile
// must be done with it by then); the map is left fit only to be let go.
TContourMap CutMapToBoundary(TContourMap&& map, const TBoundary& boundary, int32_t threads,
                             const std::function<void()>& othersDone = {});

// The same cut the plain way, every element against every edge of every
// ring: what CutMapToBoundary must match to the last bit.
TContourMap WholeRingCutMapToBoundary(const TContourMap& map, const TBoundary& boundary);

// The even-odd region of rings as counter-clockwise triangles, split into
// slabs at the rings' corners (what CutMapToBoundary makes of a clipped
// piece). Corners within rounding of each other, or of an anchor (the
// piece's own corners), are first made one, so that two rings running along
// the same edge cancel exactly instead of leaving a sliver between them.
std::vector<std::array<TPlanePoint, 3>> SlabTriangles(const std::vector<TRing>& rings,
                                                      const TRing& anchors = {});
