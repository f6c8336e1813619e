// Painting a traced contour set of about ten thousand elements onto an
// 800 x 600 plot: one polygon fill per element, with the pen and brush set
// before each, so the fill path of the canvas decides the cost. Then a
// million triangles through DrawContourMap (fast node pixels and fill) on
// the default plot size and on 2000 x 2000, and once through DrawContours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "contours/contour_map.h"
#include "contours/contours.h"
#include "mesh/mesh.h"
#include "platform/bitmap.h"
#include "render/draw_contour_map.h"
#include "render/draw_contours.h"
#include "render/picture_sizes.h"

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

// A million triangles: a jittered grid of 708 x 708 nodes over 0 .. 100,
// each cell split in two, bands by a smooth hill, in draw order. Nodes and
// elements are numbered in random order, as a triangulation of points in
// file order numbers them, so that neighbours lie far apart in memory.
const TContourMap& MillionTriangles() {
  static const TContourMap map = [] {
    constexpr int32_t side = 708;
    TContourMap m;
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (int32_t j = 0; j < side; ++j)
      for (int32_t i = 0; i < side; ++i) {
        bool inner = i > 0 && j > 0 && i + 1 < side && j + 1 < side;
        long double x = 100.0L * (i + (inner ? jitter(random) : 0)) / (side - 1);
        long double y = 100.0L * (j + (inner ? jitter(random) : 0)) / (side - 1);
        m.Nodes.push_back({x, y, 0});
      }
    for (int32_t j = 0; j + 1 < side; ++j)
      for (int32_t i = 0; i + 1 < side; ++i) {
        int32_t n = j * side + i;
        m.Elements.push_back({n, n + 1, n + side + 1});
        m.Elements.push_back({n, n + side + 1, n + side});
      }
    std::vector<int32_t> renumbered(m.Nodes.size());
    for (size_t i = 0; i < renumbered.size(); ++i) renumbered[i] = static_cast<int32_t>(i);
    std::shuffle(renumbered.begin(), renumbered.end(), random);
    std::vector<TNode> nodes(m.Nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) nodes[renumbered[i]] = m.Nodes[i];
    m.Nodes = std::move(nodes);
    for (auto& e : m.Elements)
      for (int32_t& corner : e) corner = renumbered[corner];
    std::shuffle(m.Elements.begin(), m.Elements.end(), random);
    for (const auto& e : m.Elements) {
      const TNode& a = m.Nodes[e[0]];
      long double dx = a.X - 40, dy = a.Y - 55;
      m.Bands.push_back(
          std::min<int32_t>(9, static_cast<int32_t>(10 / (1 + (dx * dx + dy * dy) / 400))));
    }
    for (int32_t band = 0; band <= 9; ++band)
      for (int32_t e = 0; e < static_cast<int32_t>(m.Elements.size()); ++e)
        if (m.Bands[e] == band) m.DrawOrder.push_back(e);
    for (int32_t band = 0; band <= 9; ++band)
      m.Colors.push_back(RGB(25 * band, 0, 255 - 25 * band));
    return m;
  }();
  return map;
}

void BM_DrawContourMap(benchmark::State& state) {
  const TContourMap& map = MillionTriangles();
  platform::TBitmap bitmap(static_cast<int32_t>(state.range(0)),
                           static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    DrawContourMap(map, bitmap, 0, 0, 100, 100);
    benchmark::DoNotOptimize(bitmap.Image().constBits());
  }
  state.counters["elements"] = static_cast<double>(map.Elements.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(map.Elements.size()));
}
BENCHMARK(BM_DrawContourMap)
    ->Args({kDefaultPlotWidth, kDefaultPlotHeight})
    ->Args({2000, 2000})
    ->Unit(benchmark::kMillisecond);

// The same million triangles through the contour set's drawing, for the ratio.
void BM_DrawContoursMillion(benchmark::State& state) {
  const TContourMap& map = MillionTriangles();
  auto contours = HillContours(3);  // its lists are replaced below
  auto mesh = std::make_unique<TMesh>(3);
  for (const TNode& n : map.Nodes) mesh->AddNode(n);
  contours->Bands = std::make_unique<TLongIntList>();
  contours->DrawOrder = std::make_unique<TLongIntList>();
  contours->Colors = std::make_unique<TColorList>();
  for (size_t e = 0; e < map.Elements.size(); ++e) {
    TLongIntList corners;
    for (int32_t c : map.Elements[e]) corners.Add(c);
    mesh->AddElement(corners);
    contours->Bands->Add(map.Bands[e]);
    contours->DrawOrder->Add(map.DrawOrder[e]);
  }
  for (TColor c : map.Colors) contours->Colors->Add(c);
  contours->Mesh = std::move(mesh);
  platform::TBitmap bitmap(static_cast<int32_t>(state.range(0)),
                           static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    DrawContours(*contours, bitmap, 0, 0, 100, 100);
    benchmark::DoNotOptimize(bitmap.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(map.Elements.size()));
}
BENCHMARK(BM_DrawContoursMillion)
    ->Args({kDefaultPlotWidth, kDefaultPlotHeight})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
