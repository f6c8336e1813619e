// Data points to a frame's exact pixels, for the layers over the bands.
#pragma once

#include <vector>

#include "contours/contour_map.h"
#include "platform/canvas.h"
#include "render/map_frame.h"
#include "render/map_overlay.h"

// The ends of each pair, one after the other, in the frame's pixels.
std::vector<platform::TPointF> PairEnds(const TContourMap& map, const TNodePairs& pairs,
                                        const TMapFrame& frame);
