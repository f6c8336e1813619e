// Triangulate without point location: each insertion scans the vertex list
// back from the newest vertex, so the time grows with the square of the
// number of points. The exact in-circle test decides most cases in its fast
// path; grids, full of cocircular ties, take the exact path often.
#include <benchmark/benchmark.h>

#include <random>

#include "triangulation/triangulate.h"

namespace {

TPointList RandomPoints(int32_t n) {
  std::mt19937_64 random(12345);
  std::uniform_int_distribution<int64_t> hundredths(0, 100000);
  TPointList points;
  for (int32_t i = 0; i < n; ++i)
    points.Add({hundredths(random) / 100.0L, hundredths(random) / 100.0L});
  return points;
}

TPointList GridPoints(int32_t side) {
  TPointList points;
  for (int32_t row = 0; row < side; ++row)
    for (int32_t col = 0; col < side; ++col)
      points.Add({static_cast<long double>(col), static_cast<long double>(row)});
  return points;
}

void RunTriangulate(benchmark::State& state, const TPointList& points, InCirclePolicy policy) {
  for (auto _ : state) benchmark::DoNotOptimize(Triangulate(points, policy));
  state.SetItemsProcessed(state.iterations() * points.Count());
}

void BM_TriangulateRandom(benchmark::State& state) {
  RunTriangulate(state, RandomPoints(static_cast<int32_t>(state.range(0))), InCirclePolicy::Exact);
}
BENCHMARK(BM_TriangulateRandom)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The fixed slack reads only the stored centre: the price of exactness.
void BM_TriangulateRandomFixedSlack(benchmark::State& state) {
  RunTriangulate(state, RandomPoints(static_cast<int32_t>(state.range(0))),
                 InCirclePolicy::FixedSlack);
}
BENCHMARK(BM_TriangulateRandomFixedSlack)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_TriangulateGrid(benchmark::State& state) {
  RunTriangulate(state, GridPoints(static_cast<int32_t>(state.range(0))), InCirclePolicy::Exact);
}
BENCHMARK(BM_TriangulateGrid)->Arg(32)->Arg(71)->Unit(benchmark::kMillisecond);

}  // namespace
