// Seeded point layouts for the hull fill's tests: uniform, clustered, grids
// with ties, straight runs on the hull, points on the extents' corners,
// sorted or repeated input, extreme scales, a near-line sliver and a pocket whose
// corners lie on one circle. A seed always gives
// the same layouts.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/point_layouts.h"
#include "triangulation/triangulate.h"

namespace test_support {

struct THullLayout {
  std::string Name;
  Points Data;
};

// Seeded layouts: uniform, clustered, grids with ties, runs on the hull,
// points on the extents' corners, sorted input and extreme scales.
inline std::vector<THullLayout> SeededHullLayouts(uint64_t seed) {
  Random random(seed);
  std::vector<THullLayout> layouts;
  const Points uniform = Uniform(random, 150, 100);
  layouts.push_back({"uniform", uniform});
  layouts.push_back({"sorted_by_x", SortedBy(uniform, true)});
  layouts.push_back({"sorted_by_y", SortedBy(uniform, false)});
  // Earlier copies of every tenth point: the triangulation uses the last.
  Points repeated;
  for (size_t i = 0; i < uniform.size(); i += 10) repeated.push_back(uniform[i]);
  repeated.insert(repeated.end(), uniform.begin(), uniform.end());
  layouts.push_back({"repeated", repeated});
  layouts.push_back({"tiny_scale", Scaled(uniform, 0x1p-4050L)});
  layouts.push_back({"huge_scale", Scaled(uniform, 0x1p+4000L)});
  Points clustered;
  for (int c = 0; c < 4; ++c) {
    std::uniform_real_distribution<long double> place(0.0L, 1000.0L);
    const long double x = place(random), y = place(random);
    for (const auto& p : Uniform(random, 30, 5, x, y)) clustered.push_back(p);
  }
  layouts.push_back({"clustered", clustered});
  Points corners = Uniform(random, 60, 10, 1, 1);
  for (const TFloatPoint& p : Points{{0, 0}, {12, 0}, {0, 12}, {12, 12}}) corners.push_back(p);
  layouts.push_back({"corners", corners});
  layouts.push_back({"grid_with_ties", Grid(random, 9, 1, true)});
  layouts.push_back({"decimal_grid", Grid(random, 8, 0, true, 0.1L, 0.3L, 10)});
  layouts.push_back({"small_integers", SmallIntegers(random, 120, 9)});
  layouts.push_back({"circle", Circle(random, 36, 10, 3, 4)});
  // Straight runs along the hull's sides around random inner points.
  Points runs = Uniform(random, 40, 18, 1, 1);
  for (int i = 0; i <= 20; ++i) {
    runs.push_back({static_cast<long double>(i), 0});
    runs.push_back({0, static_cast<long double>(i)});
    runs.push_back({static_cast<long double>(i), 20 - 0.5L * i});
  }
  std::shuffle(runs.begin(), runs.end(), random);
  layouts.push_back({"collinear_runs", runs});
  // Nearly one line: the rows cover little of the hull.
  Points sliver;
  std::uniform_int_distribution<int> wobble(0, 10);
  for (int i = 0; i < 50; ++i)
    sliver.push_back({static_cast<long double>(i), 1.0E-3L * wobble(random)});
  layouts.push_back({"sliver", sliver});
  // Whole-number points on the top of a circle of radius 1105 under a
  // cloud: the hull's bottom side cuts off a pocket inscribed in that
  // circle, which holds a corner of the enclosing rectangle.
  Points arc = Uniform(random, 40, 1, 0, 0);
  for (TFloatPoint& p : arc) p = {-271 + 542 * p.X, 1106 + 260 * p.Y};
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {0, 1105}, {47, 1104}, {105, 1100}, {169, 1092}, {264, 1073}, {272, 1071}}) {
    arc.push_back({static_cast<long double>(x), static_cast<long double>(y)});
    if (x > 0) arc.push_back({static_cast<long double>(-x), static_cast<long double>(y)});
  }
  std::shuffle(arc.begin(), arc.end(), random);
  layouts.push_back({"arc_pocket", arc});
  // The same turned a quarter: the pocket's first point in X is its middle.
  for (TFloatPoint& p : arc) p = {-p.Y, p.X};
  layouts.push_back({"arc_pocket_turned", arc});
  return layouts;
}

using TriangleRows = std::vector<std::array<int32_t, 3>>;

// The classic triangulation's rows of points, as the hull fill receives them.
inline TriangleRows ReferenceRows(const Points& points) {
  const auto table = Triangulate(ToPointList(points));
  TriangleRows rows;
  for (int32_t t = 0; t < table->RowCount(); ++t)
    rows.push_back({table->Get(t, 0), table->Get(t, 1), table->Get(t, 2)});
  return rows;
}

}  // namespace test_support
