// The hover lookup against a plain scan of every element.
#include "app/plot/map_locator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "app/plot/plot_driver.h"
#include "platform/decimal_separator.h"
#include "render/picture_sizes.h"

namespace {

// Whether (x, y) lies in element e, edges included.
bool Inside(const TContourMap& map, int32_t e, long double x, long double y) {
  const auto& c = map.Elements[e];
  const TNode &a = map.Nodes[c[0]], &b = map.Nodes[c[1]], &d = map.Nodes[c[2]];
  auto side = [x, y](const TNode& p, const TNode& q) {
    return (q.X - p.X) * (y - p.Y) - (q.Y - p.Y) * (x - p.X);
  };
  // Twice the signed area, so its sign tells which way the corners run. A flat element is refused
  // here, since side() would be zero for points anywhere on its line and they would all pass.
  const long double area = (b.X - a.X) * (d.Y - a.Y) - (b.Y - a.Y) * (d.X - a.X);
  if (area == 0) return false;
  // Multiplying by s makes one test serve both corner orders; a zero side counts as inside, which
  // is what includes the edges.
  const long double s = area > 0 ? 1 : -1;
  return s * side(a, b) >= 0 && s * side(b, d) >= 0 && s * side(d, a) >= 0;
}

// The element painted last at (x, y), by scanning the draw order backwards.
int32_t Scan(const TContourMap& map, long double x, long double y) {
  // The decrement happens after the comparison, so the unsigned k runs from size - 1 down to 0 and
  // an empty map skips the loop.
  for (size_t k = map.Elements.size(); k-- > 0;)
    if (Inside(map, map.DrawOrder[k], x, y)) return map.DrawOrder[k];
  return -1;
}

// Builds the map through a real run. Data starts at row 1, below the title row, and the same seed
// gives the same points. The map is copied out because the run that holds it is a temporary.
TContourMap RandomMap(int points, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(-50, 150);
  TStringCells grid(3, points + 1, 0, 1);
  for (int row = 1; row <= points; ++row) {
    const double x = coordinate(random), y = coordinate(random) * 0.3;
    grid.SetCells(0, row, std::to_string(x));
    grid.SetCells(1, row, std::to_string(y));
    grid.SetCells(2, row, std::to_string(std::sin(x / 20) * 100 + y));
  }
  return *PlotContours(grid, "7", {10, 10}, {kKeyWidth, kKeyHeight}).Map;
}

TEST(MapLocator, FindsWhatAScanOfEveryElementFinds) {
  // std::to_string writes a point in the grid cells, so the parser must expect one too.
  platform::SetDecimalSeparator('.');
  for (unsigned seed : {1u, 2u}) {
    const TContourMap map = RandomMap(400, seed);
    const TMapLocator locator(map);
    std::mt19937 random(seed + 10);
    // Wider than the -50 to 150 range of the data points, so some lookups fall outside the map and
    // must give -1 from both searches.
    std::uniform_real_distribution<double> coordinate(-60, 160);
    int inside = 0;
    for (int i = 0; i < 3000; ++i) {
      const long double x = coordinate(random), y = coordinate(random) * 0.3;
      const int32_t expected = Scan(map, x, y);
      ASSERT_EQ(locator.ElementAt(x, y), expected) << x << ", " << y;
      if (expected < 0) continue;
      ++inside;
      // Linear inside the element: exact at its corners' values' range.
      const long double value = locator.ValueAt(expected, x, y);
      // Starting from the infinities lets the first corner replace both bounds.
      long double low = INFINITY, high = -INFINITY;
      for (int32_t node : map.Elements[expected]) {
        low = std::min(low, map.Values[node]);
        high = std::max(high, map.Values[node]);
      }
      // The slack allows for rounding: 1e-9 near zero, growing with the size of the bound.
      EXPECT_GE(value, low - 1e-9L * (1 + std::fabs(low)));
      EXPECT_LE(value, high + 1e-9L * (1 + std::fabs(high)));
    }
    // Guards against an empty check: too few hits would leave the value bounds above almost
    // untested.
    EXPECT_GT(inside, 1000);
    // Corners and edges belong to the map too.
    for (const auto& element : map.Elements)
      for (int32_t node : element)
        ASSERT_GE(locator.ElementAt(map.Nodes[node].X, map.Nodes[node].Y), 0);
  }
}

TEST(MapLocator, InterpolatesLinearlyAndKnowsNothingOfAnEmptyMap) {
  TContourMap map;
  map.Nodes = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  map.Values = {0, 100, 50};
  map.Elements = {{0, 1, 2}};
  map.Bands = {0};
  map.DrawOrder = {0};
  const TMapLocator locator(map);
  EXPECT_EQ(locator.ElementAt(2, 3), 0);
  // At (2, 3) the corner weights are 0.5, 0.2 and 0.3, so the values 0, 100 and 50 give 20 + 15 =
  // 35.
  EXPECT_EQ(locator.ValueAt(0, 2, 3), 0 + 100 * 0.2L + 50 * 0.3L);
  EXPECT_EQ(locator.ElementAt(6, 6), -1);  // inside the box, outside the triangle
  EXPECT_EQ(locator.ElementAt(-1, 0), -1);
  EXPECT_EQ(TMapLocator(TContourMap{}).ElementAt(0, 0), -1);
}

}  // namespace
