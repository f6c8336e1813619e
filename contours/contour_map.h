// TContourMap: a traced contour map as plain arrays.
//
// What drawing, exports and the window read from a finished run, whichever
// engine made it: the straightforward TContours (contours.h) is turned into
// one by ToContourMap, the fast engine fills one directly. Node i has
// position Nodes[i] and value Values[i]; element e has corners Elements[e]
// (counter-clockwise node indices), band Bands[e] and colour
// Colors[Bands[e]]; DrawOrder lists every element once, by band, then index.
// Unlike the packed lists these vectors are limited only by memory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "containers/lists.h"

class TContours;

struct TContourMap {
  std::vector<TNode> Nodes;
  std::vector<long double> Values;
  std::vector<std::array<int32_t, 3>> Elements;
  std::vector<int32_t> Bands;
  std::vector<int32_t> DrawOrder;
  std::vector<long double> Levels;
  std::vector<TColor> Colors;

  int32_t LevelCount() const { return static_cast<int32_t>(Levels.size()); }
};

// The same contour map copied out of the contour set's lists.
TContourMap ToContourMap(const TContours& contours);
