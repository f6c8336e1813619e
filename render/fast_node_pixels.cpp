/*
 * Fills a table with one pixel point per node while the object is constructed, either on the
 * calling thread or in index ranges on several. Nodes that ScaleToPixels refuses get a marker
 * instead, and Recompute later hands them to PlotPixel with the original size and bounds. The
 * nodes are held by reference, so the vector must outlive this object and stay unchanged.
 */
#include "render/fast_node_pixels.h"

#include <atomic>
#include <cmath>

#include "platform/message_pump.h"
#include "platform/run_on_threads.h"
#include "platform/served_arrays.h"
#include "render/draw_contours.h"

namespace {

// Nodes placed between two rounds of the window's event handling.
constexpr size_t kPumpInterval = 16384;

// llrint(value) without the library call: the x87 store rounds by the
// current rounding mode, as llrint does. value lies within the 64-bit range.
inline long long RoundToNearest(long double value) {
  long long rounded;
  // fistpll pops the x87 stack, which the "st" clobber tells the compiler.
  __asm__("fistpll %0" : "=m"(rounded) : "t"(value) : "st");
  return rounded;
}

// round(size * offset / range) as PlotPixel works it out, or false where
// PlotPixel would raise an error.
bool ScaleToPixels(long double offset, int32_t size, long double range, int32_t& pixel) {
  constexpr long double kLimit = 0x1p62L;
  if (!std::isfinite(offset) || !std::isfinite(range) || range == 0.0L) return false;
  const long double scaled = static_cast<long double>(size) * offset;
  if (!std::isfinite(scaled)) return false;
  const long double quotient = scaled / range;
  // A tiny range can still push the quotient to infinity; this bound keeps the 64-bit store within
  // its range.
  if (!(quotient >= -kLimit && quotient <= kLimit)) return false;
  const long long rounded = RoundToNearest(quotient);
  if (rounded < INT32_MIN || rounded > INT32_MAX) return false;
  pixel = static_cast<int32_t>(rounded);
  return true;
}

}  // namespace

TNodePixels::TNodePixels(const std::vector<TNode>& nodes, int32_t width, int32_t height,
                         long double MinX, long double MinY, long double MaxX, long double MaxY,
                         int32_t threads)
    : nodes_(nodes),
      width_(width),
      height_(height),
      minX_(MinX),
      minY_(MinY),
      maxX_(MaxX),
      maxY_(MaxY) {
  platform::ResizeServed(pixels_, nodes.size());
  const long double rangeX = MaxX - MinX;
  const long double rangeY = MaxY - MinY;
  auto place = [&](size_t begin, size_t end, auto&& pump) {
    for (size_t i = begin; i < end; ++i) {
      if (i % kPumpInterval == 0) pump();
      platform::TPoint p;
      // A failure in either coordinate marks the whole node through X, and Y then has no meaning.
      if (!ScaleToPixels(nodes[i].X - MinX, width, rangeX, p.X) ||
          !ScaleToPixels(MaxY - nodes[i].Y, height, rangeY, p.Y))
        p.X = kMarked;
      pixels_[i] = p;
    }
  };
  if (threads <= 1) {
    place(0, nodes.size(), [] { platform::ProcessMessages(); });
    return;
  }
  // Thrown from the pump callback to leave the placing loop early once stop is set.
  struct TStopped {};
  std::atomic<bool> stop = false;
  const auto ranges = static_cast<size_t>(threads);
  platform::RunOnThreads(
      ranges, stop,
      [&](size_t r) {
        // Neighbouring ranges share a bound, so no node is missed or written twice: 10 nodes on 3
        // threads split into 0-3, 3-6 and 6-10, ends excluded.
        place(nodes.size() * r / ranges, nodes.size() * (r + 1) / ranges, [&] {
          if (stop) throw TStopped();
        });
      },
      [] { platform::ProcessMessages(); });
}

platform::TPoint TNodePixels::Recompute(int32_t i) const {
  const TNode& node = nodes_[i];
  return PlotPixel(node.X, node.Y, width_, height_, minX_, minY_, maxX_, maxY_);
}
