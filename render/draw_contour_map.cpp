#include "render/draw_contour_map.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "platform/message_pump.h"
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

}  // namespace

void DrawContourMap(const TContourMap& map, platform::TBitmap& bitmap, long double MinX,
                    long double MinY, long double MaxX, long double MaxY) {
  DrawContourMap(map, bitmap.Canvas(), bitmap.Width(), bitmap.Height(), MinX, MinY, MaxX, MaxY);
}

void DrawContourMap(const TContourMap& map, platform::TCanvas& canvas, int32_t width,
                    int32_t height, long double MinX, long double MinY, long double MaxX,
                    long double MaxY) {
  assert(map.DrawOrder.size() >= map.Elements.size());
  canvas.Brush.Style = platform::bsSolid;
  const size_t count = map.Elements.size();
  if (count == 0) return;

  const TNodePixels nodePixels(map.Nodes, width, height, MinX, MinY, MaxX, MaxY);
  platform::TPixels pixels = canvas.Pixels();
  const bool direct = pixels.Bits != nullptr;
  assert(!direct || (pixels.Width == width && pixels.Height == height));
  auto fill = [&](const TTriangle& triangle) {
    // The canvas is left as each fill through it would leave it.
    canvas.Pen.Style = platform::psClear;
    canvas.Brush.Color = triangle.Color;
    canvas.Brush.Style = platform::bsSolid;
    if (direct && FastFillReaches(triangle.Corners)) {
      FastFillTriangle(pixels, triangle.Corners, platform::PixelWord(triangle.Color));
    } else {
      canvas.Polygon(triangle.Corners);
      if (direct) pixels = canvas.Pixels();  // ends the canvas's painting again
    }
  };

  std::array<TTriangle, kBatch> batch;
  for (size_t k = 0, batches = 0; k < count; ++batches) {
    if (batches % kBatchesPerPump == 0) platform::ProcessMessages();
    // The corners of the next triangles in draw order, up to one with a
    // node whose pixel is not known.
    size_t taken = 0;
    bool unknown = false;
    for (; taken < kBatch && k + taken < count; ++taken) {
      const size_t at = k + taken;
      if (at + kElementsAhead < count)
        __builtin_prefetch(&map.Elements[map.DrawOrder[at + kElementsAhead]]);
      if (at + kNodesAhead < count)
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
      fill(batch[i]);
    }
    k += taken;
    if (unknown) {
      // Its corners through PlotPixel, in corner order: the first that
      // fails raises the error the reference drawing raises here.
      const int32_t element = map.DrawOrder[k];
      const std::array<int32_t, 3>& nodes = map.Elements[element];
      fill({{nodePixels.At(nodes[0]), nodePixels.At(nodes[1]), nodePixels.At(nodes[2])},
            map.Colors[map.Bands[element]]});
      ++k;
    }
  }
}
