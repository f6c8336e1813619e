// FastTriangulate on seeded layouts: uniform random points in file order (the
// point location's usual case), a regular grid full of cocircular ties, and
// points sorted along X (a survey file). Items per second are points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "triangulation/fast_triangulation.h"

namespace {

std::vector<TFloatPoint> UniformPoints(int64_t n) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<long double> coordinate(0.0L, 1000.0L);
  std::vector<TFloatPoint> points(n);
  for (TFloatPoint& p : points) p = {coordinate(random), coordinate(random)};
  return points;
}

std::vector<TFloatPoint> GridPoints(int64_t side) {
  std::vector<TFloatPoint> points;
  for (int64_t row = 0; row < side; ++row)
    for (int64_t col = 0; col < side; ++col)
      points.push_back({static_cast<long double>(col), static_cast<long double>(row)});
  return points;
}

void Run(benchmark::State& state, const std::vector<TFloatPoint>& points) {
  for (auto _ : state) benchmark::DoNotOptimize(FastTriangulate(points));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void BM_FastTriangulateUniform(benchmark::State& state) {
  Run(state, UniformPoints(state.range(0)));
}
BENCHMARK(BM_FastTriangulateUniform)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond);

void BM_FastTriangulateGridRowByRow(benchmark::State& state) {
  Run(state, GridPoints(state.range(0)));
}
BENCHMARK(BM_FastTriangulateGridRowByRow)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_FastTriangulateSortedAlongX(benchmark::State& state) {
  std::vector<TFloatPoint> points = UniformPoints(state.range(0));
  std::sort(points.begin(), points.end(),
            [](const TFloatPoint& a, const TFloatPoint& b) { return a.X < b.X; });
  Run(state, points);
}
BENCHMARK(BM_FastTriangulateSortedAlongX)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace
