// Tracing a smooth surface on a 100 x 100 node grid (19,602 triangles) at 9
// and at 50 levels: copying the mesh, cutting every element a level passes
// through (each cut adds nodes and elements to the copy), then bands and draw
// order. Building the input mesh is not timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "contours/contours.h"
#include "mesh/mesh.h"

namespace {

constexpr int32_t kSide = 100;

std::unique_ptr<TMesh> GridMesh() {
  auto mesh = std::make_unique<TMesh>(3);
  for (int32_t j = 0; j < kSide; ++j)
    for (int32_t i = 0; i < kSide; ++i)
      mesh->AddNode({static_cast<long double>(i), static_cast<long double>(j), 0.0L});
  TLongIntList triangle;
  auto add = [&](int32_t a, int32_t b, int32_t c) {
    triangle.Put(0, a);
    triangle.Put(1, b);
    triangle.Put(2, c);
    mesh->AddElement(triangle);
  };
  for (int32_t j = 0; j + 1 < kSide; ++j)
    for (int32_t i = 0; i + 1 < kSide; ++i) {
      const int32_t p00 = j * kSide + i, p10 = p00 + 1, p01 = p00 + kSide, p11 = p01 + 1;
      add(p00, p10, p11);
      add(p00, p11, p01);
    }
  return mesh;
}

// Two hills and a valley, in the thousands like everyday data.
std::unique_ptr<TExtendedList> SurfaceValues() {
  auto values = std::make_unique<TExtendedList>();
  for (int32_t j = 0; j < kSide; ++j)
    for (int32_t i = 0; i < kSide; ++i) {
      const long double x = i / 10.0L, y = j / 10.0L;
      values->Add(1000.0L * std::sin(x) * std::cos(y / 2) + 50.0L * x * y);
    }
  return values;
}

void BM_CreateContours(benchmark::State& state) {
  const auto mesh = GridMesh();
  const auto values = SurfaceValues();
  const auto count = static_cast<int32_t>(state.range(0));
  int32_t elements = 0;
  for (auto _ : state) {
    auto contours = CreateContours(*mesh, *values, count);
    elements = contours->Mesh->ElementCount();
    benchmark::DoNotOptimize(contours);
  }
  state.counters["elements"] = elements;
}
BENCHMARK(BM_CreateContours)->Arg(9)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
