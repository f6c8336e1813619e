// The fast contour set: the 100 x 100 node grid of contours_bench at 9 and
// 50 levels (compare BM_CreateContours), and the five default points at
// 100,000 levels, where the work follows the cuts instead of levels x
// elements. Building the input mesh is not timed.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "contours/fast_contours.h"
#include "mesh/fast_mesh.h"

namespace {

constexpr int32_t kSide = 100;

// Nodes are added row by row, so node number j * kSide + i sits at (i, j). The triangles below and
// SurfaceValues both rely on this order.
TFastMesh GridMesh() {
  TFastMesh mesh(3);
  for (int32_t j = 0; j < kSide; ++j)
    for (int32_t i = 0; i < kSide; ++i)
      mesh.AddNode({static_cast<long double>(i), static_cast<long double>(j), 0.0L});
  for (int32_t j = 0; j + 1 < kSide; ++j)
    for (int32_t i = 0; i + 1 < kSide; ++i) {
      // The corners of one cell: for i = 2, j = 1 they are p00 = 102, p10 = 103, p01 = 202 and p11
      // = 203.
      const int32_t p00 = j * kSide + i, p10 = p00 + 1, p01 = p00 + kSide, p11 = p01 + 1;
      // Both triangles share the diagonal from p00 to p11 and run counterclockwise.
      mesh.AddElement(std::array<int32_t, 3>{p00, p10, p11});
      mesh.AddElement(std::array<int32_t, 3>{p00, p11, p01});
    }
  return mesh;
}

// One value per node, in GridMesh's order; x and y run from 0 to 9.9.
std::vector<long double> SurfaceValues() {
  std::vector<long double> values;
  for (int32_t j = 0; j < kSide; ++j)
    for (int32_t i = 0; i < kSide; ++i) {
      const long double x = i / 10.0L, y = j / 10.0L;
      values.push_back(1000.0L * std::sin(x) * std::cos(y / 2) + 50.0L * x * y);
    }
  return values;
}

void BM_FastCreateContours(benchmark::State& state) {
  const TFastMesh mesh = GridMesh();
  const std::vector<long double> values = SurfaceValues();
  const auto count = static_cast<int32_t>(state.range(0));
  // Kept outside the loop so that the count from the last iteration can be reported as a counter.
  size_t elements = 0;
  for (auto _ : state) {
    TContourMap map = FastCreateContours(mesh, values, count);
    elements = map.Elements.size();
    benchmark::DoNotOptimize(map);
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_FastCreateContours)->Arg(9)->Arg(50)->Unit(benchmark::kMillisecond);

// Four triangles meet at node 4, the centre. With 0 at the corners and 1000 there, any level
// strictly between the two crosses all four.
void BM_FastCreateContoursDefaultPoints(benchmark::State& state) {
  TFastMesh mesh(3);
  for (const auto& [x, y] :
       std::vector<std::array<long double, 2>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}})
    mesh.AddNode({x, y, 0.0L});
  for (const std::array<int32_t, 3>& t :
       std::vector<std::array<int32_t, 3>>{{3, 0, 4}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}})
    mesh.AddElement(t);
  const std::vector<long double> values = {0, 0, 0, 0, 1000};
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(FastCreateContours(mesh, values, count));
}
BENCHMARK(BM_FastCreateContoursDefaultPoints)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
