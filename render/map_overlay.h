// TMapOverlay: what the layers over the bands draw from, beyond the traced
// map: the mesh's triangles, and the contour lines, edges and points made
// from them once per run, not at every redraw.
//
// Each part is shared and made only when the style first asks for it
// (CompleteOverlay), so that turning on the mesh keeps the traced lines and
// a picture without overlays costs nothing. Triangles are the run's own
// (corners index TContourMap::Nodes: the data points come first there).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "contours/boundary_lines.h"
#include "contours/contour_lines.h"
#include "contours/contour_map.h"
#include "contours/level_choice.h"
#include "render/map_style.h"

using TTriangleList = std::vector<std::array<int32_t, 3>>;
using TNodePairs = std::vector<std::array<int32_t, 2>>;

struct TMapOverlay {
  std::shared_ptr<const TTriangleList> Triangles;
  int32_t FirstIndex = 0;  // the first index level (index_levels.h)

  std::shared_ptr<const std::vector<TContourLine>> Lines;  // TraceContourLines
  // The nodes Lines index when they are not the drawn map's (lines clipped
  // to a boundary), and where such lines come from.
  std::shared_ptr<const TContourMap> LineMap;
  TLineSource LineSource;
  std::shared_ptr<const TNodePairs> MeshEdges;         // every triangle edge once
  std::shared_ptr<const TNodePairs> HullEdges;         // edges of one triangle only
  std::shared_ptr<const std::vector<int32_t>> Points;  // the nodes triangles use
};

// overlay with the parts style draws made where missing, and its first index
// level counted as levels (the rule that made map's levels) gives it.
TMapOverlay CompleteOverlay(TMapOverlay overlay, const TContourMap& map, const TMapStyle& style,
                            const TLevelRule& levels);

// The map whose nodes the overlay's lines index.
const TContourMap& LineMapOf(const TMapOverlay& overlay, const TContourMap& drawn);

// The edges of the triangles, each once (lower node first), and those that
// belong to one triangle only, as the triangle runs round them.
TNodePairs MeshEdges(const TTriangleList& triangles);
TNodePairs HullEdges(const TTriangleList& triangles);
