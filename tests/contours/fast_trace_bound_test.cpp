// The bound on traced elements: never below what tracing makes, on seeded
// meshes with ties and on single triangles where it is reached exactly.
#include "contours/fast_trace_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "contours/fast_contours.h"
#include "triangulation/fast_triangulation.h"

namespace {

struct TMeshData {
  std::vector<TFloatPoint> points;
  std::vector<std::array<int32_t, 3>> triangles;
  std::vector<long double> values;
};

TContourMap Trace(const TMeshData& data, int32_t count) {
  TFastMesh mesh(3);
  for (const TFloatPoint& p : data.points) mesh.AddNode({p.X, p.Y, 0.0L});
  for (const auto& t : data.triangles) mesh.AddElement(t);
  return FastCreateContours(mesh, data.values, count);
}

TTraceBound Bound(const TMeshData& data, int32_t count) {
  return FastTraceBound(data.triangles, data.values, FastComputeLevels(data.values, count));
}

// The levels within [lo, hi] of each triangle, one by one.
int64_t CountCrossings(const TMeshData& data, const std::vector<long double>& levels) {
  int64_t crossings = 0;
  for (const auto& t : data.triangles) {
    const long double lo = std::min({data.values[t[0]], data.values[t[1]], data.values[t[2]]});
    const long double hi = std::max({data.values[t[0]], data.values[t[1]], data.values[t[2]]});
    for (long double level : levels) crossings += lo <= level && level <= hi;
  }
  return crossings;
}

TEST(FastTraceBound, IsNeverBelowTheTracedElements) {
  struct Layout {
    const char* name;
    int points;
    int valueSteps;  // 0: continuous values; n: whole values 0..n, which tie with levels
  } layouts[] = {
      {"continuous", 60, 0}, {"ties", 60, 4}, {"coarse ties", 40, 2}, {"few points", 8, 0}};
  for (const Layout& layout : layouts) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      std::mt19937 random(seed);
      std::uniform_real_distribution<double> coordinate(0.0, 100.0), value(0.0, 1.0);
      TMeshData data;
      for (int i = 0; i < layout.points; ++i) {
        data.points.push_back({static_cast<long double>(coordinate(random)),
                               static_cast<long double>(coordinate(random))});
        const double v = value(random);
        data.values.push_back(layout.valueSteps == 0 ? v : std::floor(v * (layout.valueSteps + 1)));
      }
      data.triangles = FastTriangulate(data.points);
      for (int32_t count : {1, 2, 3, 9, 17, 40}) {
        SCOPED_TRACE(std::string(layout.name) + ", seed " + std::to_string(seed) + ", count " +
                     std::to_string(count));
        const TContourMap map = Trace(data, count);
        const TTraceBound bound = Bound(data, count);
        EXPECT_GE(bound.Elements, static_cast<long double>(map.Elements.size()));
        EXPECT_EQ(bound.Crossings, CountCrossings(data, map.Levels));
      }
    }
  }
}

// One triangle, counter-clockwise; the levels split [0, 1000] evenly.
TEST(FastTraceBound, OneTriangleByTheOrderOfItsValues) {
  struct Case {
    const char* name;
    long double a, b, c;  // values at (0, 0), (100, 0), (0, 100); one of them 0, one 1000
    int32_t count;
    long double bound;  // 1 + A (A + 1) + 2 R (A + 1), or 1 + C (C + 1)
    bool reached;       // tracing makes exactly that many
  } cases[] = {
      // A peak: two corners at the lowest value, so 2C + 1.
      {"peak", 0, 0, 1000, 99, 199, true},
      {"peak, many levels", 0, 0, 1000, 2000, 4001, true},
      // The middle corner halfway: A = R = C / 2. Below the middle value the
      // pieces fan out around the corner after the lowest one; when that is
      // the highest corner they stay cut above it too.
      {"fan around the highest, a level at the middle", 0, 1000, 500, 99, 1 + 50 * 51 + 2 * 50 * 51,
       false},
      {"fan around the highest, even", 0, 1000, 500, 100, 1 + 50 * 51 + 2 * 50 * 51, true},
      {"fan around the middle", 0, 500, 1000, 100, 1 + 50 * 51 + 2 * 50 * 51, false},
      // The middle corner at the lowest value of a level: C (C + 1) + 1 is smaller.
      {"a valley", 0, 1000, 1000, 9, 1 + 9 * 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TMeshData data{{{0, 0}, {100, 0}, {0, 100}}, {{0, 1, 2}}, {c.a, c.b, c.c}};
    const TTraceBound bound = Bound(data, c.count);
    EXPECT_EQ(bound.Elements, c.bound);
    const auto traced = static_cast<long double>(Trace(data, c.count).Elements.size());
    EXPECT_LE(traced, c.bound);
    if (c.reached) {
      EXPECT_EQ(traced, c.bound);
    }
  }
}

// Levels that are not evenly spaced take the binary search.
TEST(FastTraceBound, CountsUnevenLevels) {
  const TMeshData data{{{0, 0}, {100, 0}, {0, 100}}, {{0, 1, 2}}, {0, 10, 100}};
  const std::vector<long double> levels = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144};
  const TTraceBound bound = FastTraceBound(data.triangles, data.values, levels);
  EXPECT_EQ(bound.Crossings, 10);  // 1 .. 89
  // A = 5 (1 .. 8), R = 5 (13 .. 89): 1 + 30 + 60.
  EXPECT_EQ(bound.Elements, 91);
}

// Values on every level, one unit in the last place either side of it and
// halfway between, at several scales and many levels, evenly spaced (where
// positions are guessed from the value) and not (where the guess is far
// off): the counts must be those of a plain count of the levels in each
// triangle's [lo, mid] and [mid, hi].
TEST(FastTraceBound, PlacesValuesOnAndBesideEveryLevel) {
  constexpr int32_t kLevels = 300;
  for (long double scale : {1.0L, 0.1L, 3.0E6L, 0x1p-20L}) {
    SCOPED_TRACE(static_cast<double>(scale));
    for (bool even : {true, false}) {
      SCOPED_TRACE(even ? "even levels" : "levels k^3 / kLevels^2");
      std::vector<long double> levels = FastComputeLevels({0.0L, scale * (kLevels + 1)}, kLevels);
      if (!even)
        for (int32_t k = 0; k < kLevels; ++k)
          levels[k] = scale * (static_cast<long double>(k) * k * k) / (kLevels * kLevels);
      std::vector<long double> values = {0.0L, scale * (kLevels + 1), -scale, scale * 400};
      for (int32_t k = 0; k < kLevels; ++k) {
        const long double level = levels[k];
        values.insert(values.end(), {level, std::nextafter(level, -HUGE_VALL),
                                     std::nextafter(level, HUGE_VALL), level + scale / 2});
      }
      std::shuffle(values.begin(), values.end(), std::mt19937(7));
      std::vector<std::array<int32_t, 3>> triangles;
      for (int32_t i = 0; i + 2 < static_cast<int32_t>(values.size()); ++i)
        triangles.push_back({i, i + 1, i + 2});

      auto levelsWithin = [&](long double lo, long double hi) {
        return static_cast<long double>(std::count_if(
            levels.begin(), levels.end(), [&](long double l) { return lo <= l && l <= hi; }));
      };
      int64_t crossings = 0;
      long double elements = 0.0L;
      for (const auto& t : triangles) {
        std::array<long double, 3> v = {values[t[0]], values[t[1]], values[t[2]]};
        std::sort(v.begin(), v.end());
        const long double C = levelsWithin(v[0], v[2]);
        const long double A = levelsWithin(v[0], v[1]), R = levelsWithin(v[1], v[2]);
        crossings += static_cast<int64_t>(C);
        elements += C == 0 ? 1 : std::min(1 + A * (A + 1) + 2 * R * (A + 1), 1 + C * (C + 1));
      }
      const TTraceBound bound = FastTraceBound(triangles, values, levels);
      EXPECT_EQ(bound.Crossings, crossings);
      EXPECT_EQ(bound.Elements, elements);
    }
  }
}

// Tracing reserves the bound before it starts, so its arrays never move
// (a move holds the old and the new array at once): each array's capacity
// afterwards is the room reserved, exactly.
TEST(FastTraceBound, TracedArraysKeepTheRoomReservedForThem) {
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, 100.0), value(0.0, 1.0);
    TMeshData data;
    for (int i = 0; i < 30; ++i) {
      data.points.push_back({static_cast<long double>(coordinate(random)),
                             static_cast<long double>(coordinate(random))});
      data.values.push_back(seed == 3 ? std::floor(value(random) * 4) : value(random));
    }
    data.triangles = FastTriangulate(data.points);
    for (int32_t count : {1, 5, 12}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", count " + std::to_string(count));
      const TContourMap map = Trace(data, count);
      const auto room = static_cast<size_t>(Bound(data, count).Elements);
      ASSERT_GT(map.Elements.size(), data.triangles.size());  // something was cut
      EXPECT_EQ(map.Elements.capacity(), room);
      const size_t nodeRoom = data.values.size() + (room - data.triangles.size());
      EXPECT_EQ(map.Nodes.capacity(), nodeRoom);
      EXPECT_EQ(map.Values.capacity(), nodeRoom);
    }
  }
}

// Stretches added up on threads give the one thread's bound, and passing the
// stop is seen alike: a mesh large enough to be shared out, with ties.
TEST(FastTraceBound, AnyThreadsGiveTheSameBoundAndStop) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> corner(0, 99999), step(0, 40);
  std::vector<long double> values(100000);
  for (long double& v : values) v = step(random) / 4.0L;
  std::vector<std::array<int32_t, 3>> elements(400000);
  for (auto& e : elements) e = {corner(random), corner(random), corner(random)};
  const std::vector<long double> levels = FastComputeLevels(values, 25);
  const TTraceBound one = FastTraceBound(elements, values, levels);
  ASSERT_GT(one.Elements, 1.0E6L);
  for (int32_t threads : {2, 3}) {
    const TTraceBound shared = FastTraceBound(elements, values, levels, 1.0E30L, threads);
    EXPECT_EQ(shared.Crossings, one.Crossings) << threads;
    EXPECT_EQ(shared.Elements, one.Elements) << threads;
    for (long double stop : {one.Elements - 1, one.Elements, one.Elements / 3})
      EXPECT_EQ(FastTraceBound(elements, values, levels, stop, threads).Elements > stop,
                one.Elements > stop)
          << threads << " threads, stop " << static_cast<double>(stop);
  }
}

}  // namespace
