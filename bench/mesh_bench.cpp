// Building a mesh from scattered nodes: each AddNode bisects the sorted node
// index and inserts into it (shifting the integer list), and appends one row
// to the node-to-element table. Clone repeats all of that plus one AddElement
// per element, so it shows what a contour run pays for its private copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "mesh/mesh.h"

namespace {

std::vector<TNode> RandomNodes(int32_t count) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
  std::vector<TNode> nodes(count);
  for (TNode& n : nodes) n = {coordinate(random), coordinate(random), 0.0L};
  return nodes;
}

// A side x side grid of nodes in shuffled order, with two triangles per cell.
std::unique_ptr<TMesh> ShuffledGridMesh(int32_t side) {
  std::vector<int32_t> order(side * side);
  for (int32_t i = 0; i < side * side; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  std::vector<int32_t> nodeOf(side * side);  // grid position -> node number
  auto mesh = std::make_unique<TMesh>(3);
  for (int32_t n = 0; n < side * side; ++n) {
    const int32_t at = order[n];
    nodeOf[at] = n;
    mesh->AddNode({static_cast<long double>(at % side), static_cast<long double>(at / side), 0.0L});
  }
  TLongIntList triangle;
  for (int k = 0; k < 3; ++k) triangle.Add(0);
  auto add = [&](int32_t a, int32_t b, int32_t c) {
    triangle.Put(0, nodeOf[a]);
    triangle.Put(1, nodeOf[b]);
    triangle.Put(2, nodeOf[c]);
    mesh->AddElement(triangle);
  };
  for (int32_t y = 0; y + 1 < side; ++y)
    for (int32_t x = 0; x + 1 < side; ++x) {
      const int32_t p = y * side + x;
      add(p, p + 1, p + side + 1);
      add(p, p + side + 1, p + side);
    }
  return mesh;
}

void BM_AddRandomNodes(benchmark::State& state) {
  const auto nodes = RandomNodes(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    TMesh mesh(3);
    for (const TNode& n : nodes) mesh.AddNode(n);
    benchmark::DoNotOptimize(mesh.NodeIndex().Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddRandomNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Clone(benchmark::State& state) {
  const auto source = ShuffledGridMesh(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    auto clone = source->Clone();
    benchmark::DoNotOptimize(clone->ElementCount());
  }
  state.counters["nodes"] = source->NodeCount();
  state.counters["elements"] = source->ElementCount();
}
BENCHMARK(BM_Clone)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
