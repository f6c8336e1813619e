// TFastPointGuide ranks the points along its curve: the same ranks on one
// thread and on two, the order handed over is their inverse, repeats follow
// their originals, and points close in rank lie close in the plane.
#include "triangulation/fast_point_guide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <vector>

#include "tests/support/point_layouts.h"

namespace {

using test_support::Grid;
using test_support::Points;
using test_support::Random;
using test_support::Uniform;
using test_support::WithRepeats;

std::vector<int32_t> Ranks(const Points& points, int32_t threads, std::vector<int32_t>* order) {
  long double minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
  for (const TFloatPoint& p : points) {
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  TFastPointGuide guide(points, minX, minY, maxX - minX, maxY - minY, threads);
  std::vector<int32_t> ranks(points.size());
  for (size_t i = 0; i < points.size(); ++i) ranks[i] = guide.Rank(static_cast<int32_t>(i));
  *order = guide.TakeOrder();
  return ranks;
}

TEST(FastPointGuide, RanksFollowTheCurveAndTiesGoByFileOrder) {
  Random random(5);
  // Enough points for two threads to share the work, and exact repeats: a
  // repeat lies in its original's cell and comes after it.
  for (const Points& points : {Uniform(random, 150000, 1000.0L),
                               WithRepeats(random, Grid(random, 200, 1.0L, true), 30000)}) {
    std::vector<int32_t> order;
    const std::vector<int32_t> ranks = Ranks(points, 1, &order);
    for (size_t rank = 0; rank < order.size(); ++rank)
      ASSERT_EQ(ranks[order[rank]], static_cast<int32_t>(rank));
    std::vector<int32_t> twoOrder;
    EXPECT_EQ(Ranks(points, 2, &twoOrder), ranks);

    std::vector<int32_t> byPlace(points.size());
    std::iota(byPlace.begin(), byPlace.end(), 0);
    std::stable_sort(byPlace.begin(), byPlace.end(), [&](int32_t i, int32_t j) {
      return std::tie(points[i].X, points[i].Y) < std::tie(points[j].X, points[j].Y);
    });
    for (size_t k = 1; k < byPlace.size(); ++k) {
      const TFloatPoint &p = points[byPlace[k - 1]], &q = points[byPlace[k]];
      if (p.X == q.X && p.Y == q.Y) {
        ASSERT_LT(ranks[byPlace[k - 1]], ranks[byPlace[k]]);
      }
    }

    // Neighbours in rank lie close: on average about a point spacing apart.
    long double steps = 0.0L, extent = 0.0L;
    for (size_t rank = 1; rank < order.size(); ++rank) {
      const TFloatPoint &p = points[order[rank]], &q = points[order[rank - 1]];
      steps += std::hypot(p.X - q.X, p.Y - q.Y);
      extent = std::max({extent, std::fabs(p.X - points[0].X), std::fabs(p.Y - points[0].Y)});
    }
    const auto n = static_cast<long double>(points.size());
    EXPECT_LT(steps / n, 2 * extent / std::sqrt(n));
  }
}

}  // namespace
