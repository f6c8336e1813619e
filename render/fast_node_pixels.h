// TNodePixels: the pixel point of every node of a map, worked out once.
//
// Matches PlotPixel (draw_contours.h) node by node: the same 80-bit
// arithmetic in the same order, rounded half to even. A node whose point
// PlotPixel would refuse (zero or overflowing range, a coordinate beyond the
// 32-bit range) is only marked; At() then calls PlotPixel itself, which
// raises the very error the reference drawing raises when it reaches that
// corner, in the same draw order. Each node's pixel is its own, so threads > 1
// work them out in ranges on that many threads.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/lists.h"
#include "platform/canvas.h"

class TNodePixels {
 public:
  TNodePixels(const std::vector<TNode>& nodes, int32_t width, int32_t height, long double MinX,
              long double MinY, long double MaxX, long double MaxY, int32_t threads = 1);

  // PlotPixel of node i.
  platform::TPoint At(int32_t i) const {
    const platform::TPoint& p = pixels_[i];
    return p.X != kMarked ? p : Recompute(i);
  }
  // The pixel of node i when worked out already; false for a node left to
  // PlotPixel, whose At() may raise an error.
  bool Known(int32_t i, platform::TPoint& p) const {
    p = pixels_[i];
    return p.X != kMarked;
  }
  // Asks the processor to fetch node i's pixel ahead of its use.
  void Prefetch(int32_t i) const { __builtin_prefetch(&pixels_[i]); }

 private:
  // Marks a node left to PlotPixel; a node that really maps to this column
  // is merely recomputed.
  static constexpr int32_t kMarked = INT32_MIN;

  platform::TPoint Recompute(int32_t i) const;

  const std::vector<TNode>& nodes_;
  int32_t width_, height_;
  long double minX_, minY_, maxX_, maxY_;
  std::vector<platform::TPoint> pixels_;
};
