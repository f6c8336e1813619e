// Band polygons: the traced pieces of each band merged into polygons, for
// the GIS and CAD exports and for vector pictures.
//
// The traced map's pieces are triangles that do not share their crossing
// nodes, so nodes are joined first (JoinCoincidentNodes). An edge shared by
// two pieces of the same band then cancels; where a piece kept whole meets
// neighbours cut along the common edge, the whole edge is split at the
// neighbours' nodes first so that its parts cancel too. The edges left are
// walked into rings with the band on their left, turning as far left as
// possible where several meet (so two regions touching at a saddle node
// become two rings); a ring that still visits a node twice is split there
// into simple rings. Rings running counter-clockwise are outer rings, the
// clockwise ones holes, each given to the smallest outer ring of its band
// that holds it. The polygons of a band do not overlap and cover exactly
// its pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "contours/contour_map.h"

struct TBandPolygon {
  int32_t Band = 0;  // index into TContourMap::Colors; Levels[Band - 1] .. Levels[Band]
  // Rings[0] the outer ring (counter-clockwise), then the holes (clockwise);
  // node indices into TContourMap::Nodes, the first node not repeated.
  std::vector<std::vector<int32_t>> Rings;
};

// Every band's polygons, by band, largest outer ring first within a band.
std::vector<TBandPolygon> TraceBandPolygons(const TContourMap& map);

// The signed area of a ring (positive counter-clockwise).
long double RingArea(const std::vector<TNode>& nodes, const std::vector<int32_t>& ring);
