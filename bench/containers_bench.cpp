// Appending to a step-1 integer list must stay linear: the store is resized on
// every append past capacity, so each resize has to be cheap (realloc grows in
// place) rather than a copy of the whole store.
#include <benchmark/benchmark.h>

#include "containers/lists.h"

static void BM_LongIntListAdd(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    TLongIntList list;
    for (int32_t i = 0; i < n; ++i) list.Add(i);
    benchmark::DoNotOptimize(list.Last());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LongIntListAdd)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

static void BM_ExtendedListAdd(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    TExtendedList list;
    for (int32_t i = 0; i < n; ++i) list.Add(i * 0.5L);
    benchmark::DoNotOptimize(list.Last());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExtendedListAdd)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
