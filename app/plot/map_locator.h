// TMapLocator: which element of a contour map lies under a point, fast.
//
// For the window's hover readout, which asks once per mouse move and must
// keep up with maps of a million triangles. A bucket grid over the nodes'
// bounding box, about one cell per element, lists every element under each
// cell (by the element's bounding box), so a query tests only the few
// elements of one cell. Built once per map, in two counting passes into one
// flat array.
//
// A point on an edge belongs to every element that has the edge; of several
// elements under a point the one painted last (latest in the draw order)
// is reported, since its colour is the one on the screen. Elements without
// area are never reported.
#pragma once

#include <cstdint>
#include <vector>

#include "contours/contour_map.h"

class TMapLocator {
 public:
  // map must outlive the locator.
  explicit TMapLocator(const TContourMap& map);

  // The element under (x, y), or -1.
  int32_t ElementAt(long double x, long double y) const;
  // The value at (x, y), interpolated linearly between the corners of
  // element (which has area).
  long double ValueAt(int32_t element, long double x, long double y) const;

 private:
  int32_t CellX(long double x) const;
  int32_t CellY(long double y) const;
  bool Contains(int32_t element, long double x, long double y) const;

  const TContourMap& map_;
  long double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  int32_t cols_ = 0, rows_ = 0;
  std::vector<int32_t> drawRank_;   // place of each element in the draw order
  std::vector<int64_t> cellStart_;  // cols_ * rows_ + 1 offsets into cellItems_
  std::vector<int32_t> cellItems_;
};
