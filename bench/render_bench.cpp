// Painting a traced contour set of about ten thousand elements onto an
// 800 x 600 plot: one polygon fill per element, with the pen and brush set
// before each, so the fill path of the canvas decides the cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "contours/contours.h"
#include "mesh/mesh.h"
#include "platform/bitmap.h"
#include "render/draw_contours.h"

namespace {

// A grid of side x side nodes over 0 .. 100 with a smooth hill, each cell
// split into two triangles, contoured at 9 levels.
std::unique_ptr<TContours> HillContours(int32_t side) {
  TMesh mesh(3);
  TExtendedList values;
  for (int32_t j = 0; j < side; ++j)
    for (int32_t i = 0; i < side; ++i) {
      long double x = 100.0L * i / (side - 1), y = 100.0L * j / (side - 1);
      mesh.AddNode({x, y, 0});
      long double dx = x - 40, dy = y - 55;
      values.Add(1000.0L / (1 + (dx * dx + dy * dy) / 400) + x);
    }
  for (int32_t j = 0; j + 1 < side; ++j)
    for (int32_t i = 0; i + 1 < side; ++i) {
      int32_t n = j * side + i;
      TLongIntList lower, upper;
      for (int32_t node : {n, n + 1, n + side + 1}) lower.Add(node);
      for (int32_t node : {n, n + side + 1, n + side}) upper.Add(node);
      mesh.AddElement(lower);
      mesh.AddElement(upper);
    }
  return CreateContours(mesh, values, 9);
}

const TContours& TenThousandElements() {
  static const std::unique_ptr<TContours> contours = HillContours(60);
  return *contours;
}

void BM_DrawContours(benchmark::State& state) {
  const TContours& contours = TenThousandElements();
  platform::TBitmap bitmap(800, 600);
  for (auto _ : state) {
    DrawContours(contours, bitmap, 0, 0, 100, 100);
    benchmark::DoNotOptimize(bitmap.Image().constBits());
  }
  state.counters["elements"] = contours.Mesh->ElementCount();
  state.SetItemsProcessed(state.iterations() * contours.Mesh->ElementCount());
}
BENCHMARK(BM_DrawContours)->Unit(benchmark::kMillisecond);

}  // namespace
