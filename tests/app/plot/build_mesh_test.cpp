/*
 * Checks what BuildMesh makes of a grid of text cells: a triangle mesh and a list of values,
 * handed back through two pointers. Node i and value i come from the same data row, so the tests
 * look at both. Data that cannot be plotted must raise an exact message and leave both pointers
 * empty.
 */
#include "app/plot/build_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/float_errors.h"
#include "tests/support/grid_rows.h"

namespace {

using test_support::Grid;
using test_support::kDefaultRows;
using test_support::Rows;

TEST(BuildMesh, BuildsTheDefaultData) {
  std::unique_ptr<TMesh> mesh;
  std::unique_ptr<TExtendedList> values;
  BuildMesh(Grid(kDefaultRows), mesh, values);

  ASSERT_TRUE(mesh && values);
  EXPECT_EQ(mesh->NodesPerElement(), 3);
  const long double expectedXY[5][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}};
  ASSERT_EQ(mesh->NodeCount(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    TNode node = mesh->GetNode(i);
    EXPECT_EQ(node.X, expectedXY[i][0]);
    EXPECT_EQ(node.Y, expectedXY[i][1]);
    EXPECT_EQ(node.Z, 0.0L);
  }
  // Four triangles around the centre node 4, each anticlockwise. The test fixes their order and
  // first corners too, so an equal triangulation listed another way fails.
  const int32_t expectedElements[4][3] = {{3, 0, 4}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}};
  ASSERT_EQ(mesh->ElementCount(), 4);
  for (int32_t t = 0; t < 4; ++t)
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(mesh->ElementNode(t, k), expectedElements[t][k]);
  EXPECT_EQ(mesh->MinX, 0.0L);
  EXPECT_EQ(mesh->MinY, 0.0L);
  EXPECT_EQ(mesh->MaxX, 100.0L);
  EXPECT_EQ(mesh->MaxY, 100.0L);

  ASSERT_EQ(values->Count(), 5);
  const long double expectedValues[5] = {0, 0, 0, 0, 1000};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(values->Items(i), expectedValues[i]);
}

TEST(BuildMesh, KeepsRepeatedPointsAsNodes) {
  Rows rows = kDefaultRows;
  // The centre again with another value: it gets a node of its own, number 5, which keeps nodes
  // and values in step.
  rows.push_back({"50", "50", "7"});
  std::unique_ptr<TMesh> mesh;
  std::unique_ptr<TExtendedList> values;
  BuildMesh(Grid(rows), mesh, values);
  EXPECT_EQ(mesh->NodeCount(), 6);
  EXPECT_EQ(values->Count(), 6);
  EXPECT_EQ(values->Items(5), 7.0L);
}

// Too few points for a triangle, but no line: the run goes on with nodes
// and no element.
TEST(BuildMesh, TwoPointsGiveNodesWithoutElements) {
  std::unique_ptr<TMesh> mesh;
  std::unique_ptr<TExtendedList> values;
  BuildMesh(Grid({{"X", "Y", "Value"}, {"0", "0", "1"}, {"10", "5", "2"}}), mesh, values);
  EXPECT_EQ(mesh->NodeCount(), 2);
  EXPECT_EQ(mesh->ElementCount(), 0);
  EXPECT_EQ(values->Count(), 2);
}

struct RefusedCase {
  const char* name;
  Rows rows;
  const char* message;
};

TEST(BuildMesh, RefusesDataItCannotPlot) {
  Rows xOfRow3Emptied = kDefaultRows;
  // Row 0 holds the titles, so this is the third data row. The two points above it, (0, 0) and
  // (100, 0), share their Y, unlike the pair in the test before.
  xOfRow3Emptied[3][0] = "";
  const RefusedCase cases[] = {
      {"empty grid", {}, "The grid holds no data: type X, Y and a value into the first row"},
      {"titles only",
       {{"X", "Y", "Value"}},
       "The grid holds no data: type X, Y and a value into the first row"},
      {"first row without a value",
       {{"X", "Y", "Value"}, {"1", "2"}, {"3", "4", "5"}},
       "Every data row needs X, Y and a value: the first row has only 2 filled cells"},
      {"first row with X alone",
       {{"X", "Y", "Value"}, {"1"}},
       "Every data row needs X, Y and a value: the first row has only 1 filled cell"},
      {"a bad cell",
       {{"X", "Y", "Value"}, {"1", "2", "3"}, {"1 000", "2", "3"}},
       "'1 000' is not a valid floating point value"},
      {"two points on one line", xOfRow3Emptied, platform::kInvalidOpMessage},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TMesh> mesh;
    std::unique_ptr<TExtendedList> values;
    try {
      BuildMesh(Grid(c.rows), mesh, values);
      // Reached when BuildMesh returns; the failure does not throw, so the checks below still run.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // Both start empty, so a half-built result handed out before the error would show here.
    EXPECT_FALSE(mesh);
    EXPECT_FALSE(values);
  }
}

}  // namespace
