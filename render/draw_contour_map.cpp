#include "render/draw_contour_map.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <vector>

#include "platform/message_pump.h"
#include "platform/run_on_threads.h"
#include "render/fast_fill.h"
#include "render/fast_node_pixels.h"

namespace {

// Triangles are taken in batches: first the corners of the batch, then its
// fills. Each stage reads memory in an order of its own (nodes by number,
// pixels by place), so each asks for what it needs a few triangles ahead.
constexpr size_t kBatch = 256;
// Batches drawn between two rounds of the window's event handling.
constexpr size_t kBatchesPerPump = 64;
constexpr size_t kElementsAhead = 32;
constexpr size_t kNodesAhead = 16;
constexpr size_t kRowsAhead = 16;
constexpr int32_t kRowsFetched = 4;

struct TTriangle {
  std::array<platform::TPoint, 3> Corners;
  TColor Color;
};

// Fetches the pixels of the triangle's top rows ahead of its fill.
void PrefetchRows(const platform::TPixels& pixels, const TTriangle& triangle) {
  if (!pixels.Bits) return;
  const auto& c = triangle.Corners;
  const int32_t x = std::clamp(std::min({c[0].X, c[1].X, c[2].X}), 0, pixels.Width - 1);
  const int32_t top = std::clamp(std::min({c[0].Y, c[1].Y, c[2].Y}), 0, pixels.Height - 1);
  const int32_t bottom =
      std::min({std::max({c[0].Y, c[1].Y, c[2].Y}), top + kRowsFetched, pixels.Height});
  for (int32_t y = top; y < bottom; ++y) __builtin_prefetch(pixels.Bits + y * pixels.Stride + x, 1);
}

// Fills the triangles at draw positions begin .. end - 1 in order through
// fill(triangle), which may refuse one (false). Stops at a refused triangle
// or at one with a corner whose pixel is not known, and returns where it
// stopped (end when done); pump() runs every few batches.
template <typename Fill, typename Pump>
size_t FillInDrawOrder(const TContourMap& map, const TNodePixels& nodePixels,
                       const platform::TPixels& pixels, size_t begin, size_t end, Fill&& fill,
                       Pump&& pump) {
  std::array<TTriangle, kBatch> batch;
  for (size_t k = begin, batches = 0; k < end; ++batches) {
    if (batches % kBatchesPerPump == 0) pump();
    // The corners of the next triangles in draw order, up to one with a
    // node whose pixel is not known.
    size_t taken = 0;
    bool unknown = false;
    for (; taken < kBatch && k + taken < end; ++taken) {
      const size_t at = k + taken;
      if (at + kElementsAhead < end)
        __builtin_prefetch(&map.Elements[map.DrawOrder[at + kElementsAhead]]);
      if (at + kNodesAhead < end)
        for (int32_t node : map.Elements[map.DrawOrder[at + kNodesAhead]])
          nodePixels.Prefetch(node);
      const int32_t element = map.DrawOrder[at];
      const std::array<int32_t, 3>& nodes = map.Elements[element];
      TTriangle& triangle = batch[taken];
      if (!nodePixels.Known(nodes[0], triangle.Corners[0]) ||
          !nodePixels.Known(nodes[1], triangle.Corners[1]) ||
          !nodePixels.Known(nodes[2], triangle.Corners[2])) {
        unknown = true;
        break;
      }
      triangle.Color = map.Colors[map.Bands[element]];
    }
    for (size_t i = 0; i < taken; ++i) {
      if (i + kRowsAhead < taken) PrefetchRows(pixels, batch[i + kRowsAhead]);
      if (!fill(batch[i])) return k + i;
    }
    k += taken;
    if (unknown) return k;
  }
  return end;
}

// Stops a thread's fills once the window's pump has failed.
struct TFillStopped {};

// The draw order cut into one run of triangles a thread, each filled into a
// layer of its own (0 where it set nothing: a fill's word is opaque), and
// the layers laid over the pixels in draw order: every pixel ends as the
// last triangle to set it left it, as filling one by one leaves it. Returns
// where filling must go on through the canvas: count when all is done, or
// the first triangle the fast fill refused or whose corner is unknown.
size_t FillOnThreads(const TContourMap& map, const TNodePixels& nodePixels,
                     const platform::TPixels& pixels, size_t count, int32_t threads) {
  const auto runs = static_cast<size_t>(threads);
  const auto area = static_cast<size_t>(pixels.Width) * static_cast<size_t>(pixels.Height);
  std::vector<std::vector<uint32_t>> layers(runs);
  std::vector<size_t> ends(runs), stops(runs);
  std::atomic<bool> stop = false;
  platform::RunOnThreads(
      runs, stop,
      [&](size_t r) {
        const size_t begin = count * r / runs;
        ends[r] = count * (r + 1) / runs;
        layers[r].assign(area, 0);
        const platform::TPixels layer{layers[r].data(), pixels.Width, pixels.Height, pixels.Width};
        stops[r] = FillInDrawOrder(
            map, nodePixels, layer, begin, ends[r],
            [&](const TTriangle& triangle) {
              if (!FastFillReaches(triangle.Corners)) return false;
              FastFillTriangle(layer, triangle.Corners, platform::PixelWord(triangle.Color));
              return true;
            },
            [&] {
              if (stop) throw TFillStopped();
            });
      },
      [] { platform::ProcessMessages(); });
  // The layers in draw order, up to the first run that stopped short.
  for (size_t r = 0; r < runs; ++r) {
    const uint32_t* from = layers[r].data();
    for (int32_t y = 0; y < pixels.Height; ++y, from += pixels.Width) {
      uint32_t* row = pixels.Bits + y * pixels.Stride;
      for (int32_t x = 0; x < pixels.Width; ++x)
        if (from[x] != 0) row[x] = from[x];
    }
    std::vector<uint32_t>().swap(layers[r]);
    if (stops[r] != ends[r]) return stops[r];
  }
  return count;
}

}  // namespace

void DrawContourMap(const TContourMap& map, platform::TBitmap& bitmap, long double MinX,
                    long double MinY, long double MaxX, long double MaxY, int32_t threads) {
  DrawContourMap(map, bitmap.Canvas(), bitmap.Width(), bitmap.Height(), MinX, MinY, MaxX, MaxY,
                 threads);
}

void DrawContourMap(const TContourMap& map, platform::TCanvas& canvas, int32_t width,
                    int32_t height, long double MinX, long double MinY, long double MaxX,
                    long double MaxY, int32_t threads) {
  assert(map.DrawOrder.size() >= map.Elements.size());
  canvas.Brush.Style = platform::bsSolid;
  const size_t count = map.Elements.size();
  if (count == 0) return;

  const TNodePixels nodePixels(map.Nodes, width, height, MinX, MinY, MaxX, MaxY, threads);
  platform::TPixels pixels = canvas.Pixels();
  const bool direct = pixels.Bits != nullptr;
  assert(!direct || (pixels.Width == width && pixels.Height == height));
  // The canvas is left as each fill through it would leave it.
  auto fillIn = [&](TColor color) {
    canvas.Pen.Style = platform::psClear;
    canvas.Brush.Color = color;
    canvas.Brush.Style = platform::bsSolid;
  };
  auto fill = [&](const TTriangle& triangle) {
    fillIn(triangle.Color);
    if (direct && FastFillReaches(triangle.Corners)) {
      FastFillTriangle(pixels, triangle.Corners, platform::PixelWord(triangle.Color));
    } else {
      canvas.Polygon(triangle.Corners);
      if (direct) pixels = canvas.Pixels();  // ends the canvas's painting again
    }
    return true;
  };

  size_t k = 0;
  if (direct && threads > 1 && count >= static_cast<size_t>(threads)) {
    k = FillOnThreads(map, nodePixels, pixels, count, threads);
    if (k == count) {
      fillIn(map.Colors[map.Bands[map.DrawOrder[count - 1]]]);
      return;
    }
  }
  while (k < count) {
    k = FillInDrawOrder(map, nodePixels, pixels, k, count, fill,
                        [] { platform::ProcessMessages(); });
    if (k == count) break;
    // Its corners through PlotPixel, in corner order: the first that
    // fails raises the error the reference drawing raises here.
    const int32_t element = map.DrawOrder[k];
    const std::array<int32_t, 3>& nodes = map.Elements[element];
    fill({{nodePixels.At(nodes[0]), nodePixels.At(nodes[1]), nodePixels.At(nodes[2])},
          map.Colors[map.Bands[element]]});
    ++k;
  }
}
