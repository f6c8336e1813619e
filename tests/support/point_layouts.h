// Seeded point layouts for the triangulation and whole-run tests: uniform,
// near-duplicate groups, grids (integer or typed in decimals, so with many
// ties), circles with one-ulp twins, small integers, and sorted or scaled
// copies. Each draws from the caller's generator in a fixed order, so a seed
// always gives the same points.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "triangulation/point_lists.h"

namespace test_support {

using Points = std::vector<TFloatPoint>;
using Random = std::mt19937_64;

// n points uniform in [x0, x0 + range) x [y0, y0 + range), X drawn before Y.
inline Points Uniform(Random& random, int n, long double range, long double x0 = 0,
                      long double y0 = 0) {
  std::uniform_real_distribution<long double> unit(0.0L, 1.0L);
  Points points;
  for (int i = 0; i < n; ++i)
    points.push_back({x0 + range * unit(random), y0 + range * unit(random)});
  return points;
}

// Groups of points 1e-7 apart around random places in a 100-unit square,
// some repeated exactly.
inline Points NearDuplicates(Random& random, int groups, int perGroup) {
  std::uniform_real_distribution<long double> square(0.0L, 100.0L);
  std::uniform_int_distribution<int> step(-3, 3);
  Points points;
  for (int g = 0; g < groups; ++g) {
    const TFloatPoint base{square(random), square(random)};
    points.push_back(base);
    for (int k = 1; k < perGroup; ++k)
      points.push_back({base.X + step(random) * 1.0E-7L, base.Y + step(random) * 1.0E-7L});
  }
  return points;
}

// A side x side grid of (x0 + col * spacing, y0 + row * spacing), or typed in
// decimals as (col + x0) / divisor, (row + y0) / divisor when divisor > 0;
// row by row or shuffled.
inline Points Grid(Random& random, int side, long double spacing, bool shuffled, long double x0 = 0,
                   long double y0 = 0, long double divisor = 0) {
  Points points;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col)
      points.push_back(divisor > 0 ? TFloatPoint{(col + x0) / divisor, (row + y0) / divisor}
                                   : TFloatPoint{x0 + col * spacing, y0 + row * spacing});
  if (shuffled) std::shuffle(points.begin(), points.end(), random);
  return points;
}

// n points on a circle, some with a twin one unit in the last place away, and
// the centre last: nearly cocircular, with needle triangles.
inline Points Circle(Random& random, int n, long double radius, long double x0, long double y0) {
  std::bernoulli_distribution twin(0.3);
  Points points;
  for (int i = 0; i < n; ++i) {
    const long double angle = 6.283185307179586476925L * i / n;
    const TFloatPoint p{x0 + radius * std::cos(angle), y0 + radius * std::sin(angle)};
    points.push_back(p);
    if (twin(random)) points.push_back({std::nextafter(p.X, HUGE_VALL), p.Y});
  }
  points.push_back({x0, y0});
  return points;
}

// n points with integer coordinates 0 .. size: many collinear and cocircular
// points, and exact repeats.
inline Points SmallIntegers(Random& random, int n, int size) {
  std::uniform_int_distribution<int> coordinate(0, size);
  Points points;
  for (int i = 0; i < n; ++i)
    points.push_back({static_cast<long double>(coordinate(random)),
                      static_cast<long double>(coordinate(random))});
  return points;
}

// Earlier points repeated exactly, at random later positions.
inline Points WithRepeats(Random& random, Points points, int repeats) {
  for (int r = 0; r < repeats; ++r) {
    std::uniform_int_distribution<size_t> earlier(0, points.size() - 1);
    points.push_back(points[earlier(random)]);
  }
  return points;
}

// Sorted along X or along Y, ties kept in their order.
inline Points SortedBy(Points points, bool byX) {
  std::stable_sort(points.begin(), points.end(), [byX](const TFloatPoint& a, const TFloatPoint& b) {
    return byX ? a.X < b.X : a.Y < b.Y;
  });
  return points;
}

// Every coordinate times scale (extreme scales: a power of two keeps the
// layout exactly).
inline Points Scaled(Points points, long double scale) {
  for (TFloatPoint& p : points) p = {p.X * scale, p.Y * scale};
  return points;
}

// The points as the reference triangulation takes them.
inline TPointList ToPointList(const Points& points) {
  TPointList list;
  for (const TFloatPoint& p : points) list.Add(p);
  return list;
}

}  // namespace test_support
