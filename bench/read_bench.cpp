// Reading a data file of 500,000 points (X, Y and a value with a few
// decimals, as a CSV with a header): the whole file to numbers, to grid
// cells, and single numbers through ParseNumber and FastParseNumber.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "app/files/data_file.h"
#include "app/plot/fast_parse_number.h"
#include "app/plot/parse_number.h"

namespace {

const std::string& CsvText() {
  static const std::string text = [] {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(0, 1000), value(-50, 950);
    std::string csv = "X,Y,Value\n";
    char line[96];
    for (int i = 0; i < 500000; ++i) {
      std::snprintf(line, sizeof line, "%.3f,%.3f,%.4f\n", coordinate(random), coordinate(random),
                    value(random));
      csv += line;
    }
    return csv;
  }();
  return text;
}

const std::string& CsvPath() {
  static const std::string path = [] {
    std::string p = "/tmp/contourplot_read_bench.csv";
    std::ofstream(p, std::ios::binary) << CsvText();
    return p;
  }();
  return path;
}

void BM_ReadDataPoints(benchmark::State& state) {
  const std::string& path = CsvPath();
  for (auto _ : state) benchmark::DoNotOptimize(ReadDataPoints(path).Values.data());
  state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BM_ReadDataPoints)->Unit(benchmark::kMillisecond);

// The same without the file: the text to numbers.
void BM_ReadDataPointsText(benchmark::State& state) {
  const std::string& text = CsvText();
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadDataPointsText(text, "points.csv").Values.data());
  state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BM_ReadDataPointsText)->Unit(benchmark::kMillisecond);

void BM_ReadDataFile(benchmark::State& state) {
  const std::string& path = CsvPath();
  for (auto _ : state) benchmark::DoNotOptimize(ReadDataFile(path).RowCount());
  state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);

void BM_ParseNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseNumber("123.4567"));
}
BENCHMARK(BM_ParseNumber);

void BM_FastParseNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FastParseNumber("123.4567"));
}
BENCHMARK(BM_FastParseNumber);

}  // namespace
