// The node rules both meshes share: the index search, step by step against
// comparisons given as tables, and the running extents with their overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "mesh/node_extents.h"
#include "mesh/node_search.h"
#include "platform/float_errors.h"

namespace {

TEST(NodeSearch, FollowsTheEndsThenBisects) {
  struct Case {
    const char* name;
    std::vector<int> compare;  // the node against position p
    bool found;
    int32_t position;
    std::vector<int32_t> probes;  // positions read, in order
  } cases[] = {
      {"empty index", {}, false, 0, {}},
      {"one, equal", {0}, true, 0, {0, 0}},
      {"one, below", {-1}, false, 0, {0, 0}},
      {"one, above", {1}, false, 1, {0, 0}},
      {"below the first", {-1, -1, -1}, false, 0, {0, 2}},
      {"above the last", {1, 1, 1}, false, 3, {0, 2}},
      {"equal to the last", {1, 1, 0}, true, 2, {0, 2}},
      // Non-transitive ties: a later end rule overrides an earlier one.
      {"below the first and above the last", {-1, 0, 1}, false, 3, {0, 2}},
      {"equal to both ends", {0, 1, 0}, true, 2, {0, 2}},
      {"between, found at the middle", {1, 0, -1}, true, 1, {0, 2, 1}},
      {"between, not found", {1, 1, -1, -1, -1}, false, 2, {0, 4, 2, 1}},
      {"between, near the top", {1, 1, 1, 1, 1, 1, -1}, false, 6, {0, 6, 3, 4, 5}},
      // A tie further on is never seen: the search stops beside it.
      {"a tie the search does not reach", {1, 0, 1, 1, 1, 1, -1}, false, 6, {0, 6, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> probes;
    int32_t bisections = 0;
    const auto count = static_cast<int32_t>(c.compare.size());
    auto compareAt = [&](int32_t p) {
      probes.push_back(p);
      return c.compare[p];
    };
    const TNodeSearchResult result = SearchNodeIndex(count, compareAt, [&] { ++bisections; });
    EXPECT_EQ(result.found, c.found) << c.name;
    EXPECT_EQ(result.position, c.position) << c.name;
    EXPECT_EQ(probes, c.probes) << c.name;
    EXPECT_EQ(bisections, std::max<int32_t>(0, static_cast<int32_t>(probes.size()) - 2)) << c.name;
  }
}

TEST(NodeExtents, FirstNodeSetsTheBoxLaterOnesWidenIt) {
  TNodeExtents e;
  e.Extend({3, -2, 7}, true);
  EXPECT_EQ(e.MinX, 3.0L);
  EXPECT_EQ(e.MaxY, -2.0L);
  EXPECT_EQ(e.RangeZ, 0.0L);
  e.Extend({-1, 5, 7}, false);
  e.Extend({2, 0, -0.5L}, false);
  EXPECT_EQ(e.MinX, -1.0L);
  EXPECT_EQ(e.MaxX, 3.0L);
  EXPECT_EQ(e.MinY, -2.0L);
  EXPECT_EQ(e.MaxY, 5.0L);
  EXPECT_EQ(e.MinZ, -0.5L);
  EXPECT_EQ(e.MaxZ, 7.0L);
  EXPECT_EQ(e.RangeX, 4.0L);
  EXPECT_EQ(e.RangeY, 7.0L);
  EXPECT_EQ(e.RangeZ, 7.5L);
  // The first node replaces the box whatever it held.
  e.Extend({10, 10, 10}, true);
  EXPECT_EQ(e.MinX, 10.0L);
  EXPECT_EQ(e.RangeY, 0.0L);
}

TEST(NodeExtents, ARangeBeyondTheFloatRangeRaisesOverflow) {
  const long double big = std::numeric_limits<long double>::max();
  for (int axis = 0; axis < 3; ++axis) {
    TNodeExtents e;
    e.Extend({0, 0, 0}, true);
    TNode far{0, 0, 0};
    (axis == 0 ? far.X : axis == 1 ? far.Y : far.Z) = big;
    e.Extend(far, false);  // big - 0 is still finite
    TNode opposite{0, 0, 0};
    (axis == 0 ? opposite.X : axis == 1 ? opposite.Y : opposite.Z) = -big;
    try {
      e.Extend(opposite, false);
      ADD_FAILURE() << "no error on axis " << axis;
    } catch (const platform::FloatError& error) {
      EXPECT_STREQ(error.what(), "Floating point overflow");
    }
  }
}

}  // namespace
