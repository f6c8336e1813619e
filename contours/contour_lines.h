// Contour lines: each level's line as the exact boundary between the bands
// below and above it in a traced TContourMap, joined into polylines.
//
// An element edge belongs to the line of level k when the element on one
// side lies in a band at or below k and the element on the other side in a
// band above k; an edge with one element only (the edge of the triangulated
// area) is never a level line. Where an element kept whole meets neighbours
// that were cut along their common edge (a value exactly the tolerance from
// a level decides so), the pieces of the edge are paired with the whole
// edge. The traced map does not share crossing nodes between neighbouring
// triangles: each triangle computes its own, from either end of the edge,
// so the two copies may differ in the last bits.
// Nodes are therefore joined first: every node is replaced by the lowest
// numbered node lying within a tiny distance of it (2^-52 of the largest
// coordinate, far above the rounding of a crossing, far below anything a
// picture shows). Nodes and edges well inside one band (farther than a few
// level tolerances from its levels) are on no line and are passed over, so
// that the work follows the lines rather than the whole map. The joined edges are then walked into
// polylines: each one keeps the higher band on its left, a ring is closed when it comes back to its
// start, and where several lines meet at one node (a saddle exactly on the level) each walk turns
// to the next edge that bounds the same band.
#pragma once

#include <cstdint>
#include <vector>

#include "contours/contour_map.h"

struct TContourLine {
  int32_t Level = 0;           // index into TContourMap::Levels
  bool Closed = false;         // a ring: Nodes.back() joins Nodes.front()
  std::vector<int32_t> Nodes;  // node indices into TContourMap::Nodes, none repeated in a row
};

// Every level's lines, by level, the higher band on each line's left.
std::vector<TContourLine> TraceContourLines(const TContourMap& map);

// For each node, the lowest numbered node it is joined with (itself when alone).
std::vector<int32_t> JoinCoincidentNodes(const std::vector<TNode>& nodes);
