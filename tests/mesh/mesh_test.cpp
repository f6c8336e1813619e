/*
 * Builds small meshes node by node and element by element, then checks the state they expose: the
 * sorted node index, the node-to-element table, the element lists and the bounding extents. Lists
 * and table rows are first turned into plain integer vectors, so that one expectation compares a
 * whole table and prints it on failure. Elements name nodes by insertion number, so each test adds
 * its nodes before the elements that use them. The tests that count search steps share one global
 * counter, reset by a scope object that also puts the earlier message pump back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "platform/float_errors.h"
#include "platform/message_pump.h"

namespace {

using Ints = std::vector<int32_t>;
using Rows = std::vector<Ints>;

TLongIntList List(const Ints& values) {
  TLongIntList list;
  for (int32_t v : values) list.Add(v);
  return list;
}

Ints Items(const TLongIntList& list) {
  Ints items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.Items(i));
  return items;
}

Ints Row(const TMesh& mesh, int32_t node) { return Items(*mesh.NodeElements().GetRow(node)); }

Rows AllRows(const TMesh& mesh) {
  Rows rows;
  for (int32_t r = 0; r < mesh.NodeElements().RowCount(); ++r) rows.push_back(Row(mesh, r));
  return rows;
}

// The leading elements of a row, padded with empty slots to the table's width.
Ints Slots(Ints filled, int32_t width = 10) {
  // resize also cuts a list that is too long, so width must not be below the number of filled
  // slots. Slots({0, 1}) gives 0, 1 and then eight times -1.
  filled.resize(width, -1);
  return filled;
}

// The node at position i of the list becomes node i of the mesh, even when it coincides with an
// earlier one, so expected indexes can be written as list positions.
std::unique_ptr<TMesh> MeshOf(const std::vector<TNode>& nodes) {
  auto mesh = std::make_unique<TMesh>(3);
  for (const TNode& n : nodes) mesh->AddNode(n);
  return mesh;
}

// Nodes 0 .. count-1 along the X axis.
std::unique_ptr<TMesh> LineMesh(int32_t count) {
  auto mesh = std::make_unique<TMesh>(3);
  for (int32_t i = 0; i < count; ++i) mesh->AddNode({static_cast<long double>(i), 0.0L, 0.0L});
  return mesh;
}

// The case tables and ExtentsOf fill this by position, so the order of the fields must match both.
struct Extents {
  long double minX, maxX, minY, maxY, minZ, maxZ, rangeX, rangeY, rangeZ;
};

Extents ExtentsOf(const TMesh& m) {
  return {m.MinX, m.MaxX, m.MinY, m.MaxY, m.MinZ, m.MaxZ, m.RangeX, m.RangeY, m.RangeZ};
}

// Compares without a tolerance. That works because the tables hold integers and halves, which long
// double stores exactly. It takes -0 and +0 as equal, so the signs of zeros need a test of their
// own.
void ExpectSameExtents(const Extents& actual, const Extents& expected) {
  EXPECT_EQ(actual.minX, expected.minX);
  EXPECT_EQ(actual.maxX, expected.maxX);
  EXPECT_EQ(actual.minY, expected.minY);
  EXPECT_EQ(actual.maxY, expected.maxY);
  EXPECT_EQ(actual.minZ, expected.minZ);
  EXPECT_EQ(actual.maxZ, expected.maxZ);
  EXPECT_EQ(actual.rangeX, expected.rangeX);
  EXPECT_EQ(actual.rangeY, expected.rangeY);
  EXPECT_EQ(actual.rangeZ, expected.rangeZ);
}

TEST(Mesh, Extents) {
  struct Case {
    std::string name;
    std::vector<TNode> nodes;
    Extents expected;
  };
  // In "mixed signs" X runs through 1, -4 and 2, which gives minimum -4, maximum 2 and range 6.
  // "first node far from zero" fails if the box starts at zero, since the minimum would then stay
  // 0 where 5 is expected.
  const std::vector<Case> cases = {
      {"empty", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"one node", {{1, 2, 0}}, {1, 1, 2, 2, 0, 0, 0, 0, 0}},
      {"first node far from zero", {{5, 6, 7}, {8, 9, 10}}, {5, 8, 6, 9, 7, 10, 3, 3, 3}},
      {"mixed signs", {{1, -2, 3}, {-4, 5, 0.5L}, {2, 0, -6}}, {-4, 2, -2, 5, -6, 3, 6, 7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = MeshOf(c.nodes);
    ExpectSameExtents(ExtentsOf(*mesh), c.expected);
  }
}

TEST(Mesh, ExtentsMoveOnlyOnStrictlySmallerOrLarger) {
  // -0 equals +0, so the first node's zeros must stay: their signs show it.
  auto plusFirst = MeshOf({{0.0L, 0.0L, 0.0L}, {-0.0L, -0.0L, -0.0L}});
  // The second node's -0 would replace the +0 here if the minimum also moved on equal values.
  EXPECT_FALSE(std::signbit(plusFirst->MinX));
  EXPECT_FALSE(std::signbit(plusFirst->MinY));
  EXPECT_FALSE(std::signbit(plusFirst->MinZ));
  // The same check for the maximum, with the signs turned round: a maximum that moved on equal
  // values would take the +0 and lose the sign bit.
  auto minusFirst = MeshOf({{-0.0L, -0.0L, -0.0L}, {0.0L, 0.0L, 0.0L}});
  EXPECT_TRUE(std::signbit(minusFirst->MaxX));
  EXPECT_TRUE(std::signbit(minusFirst->MaxY));
  EXPECT_TRUE(std::signbit(minusFirst->MaxZ));
}

TEST(Mesh, EmptyAndOneNode) {
  TMesh mesh(3);
  EXPECT_EQ(mesh.NodeCount(), 0);
  EXPECT_EQ(mesh.ElementCount(), 0);
  EXPECT_EQ(mesh.NodeElements().RowCount(), 0);
  EXPECT_EQ(mesh.NodeElements().ColCount(), 10);

  mesh.AddNode({1, 2, 0});
  EXPECT_EQ(mesh.NodeCount(), 1);
  EXPECT_EQ(Items(mesh.NodeIndex()), (Ints{0}));
  // A new node gets its table row at once, with ten empty slots, before it belongs to an element.
  EXPECT_EQ(AllRows(mesh), (Rows{Slots({})}));
  const TNode node = mesh.GetNode(0);
  EXPECT_EQ(node.X, 1);
  EXPECT_EQ(node.Y, 2);
  EXPECT_EQ(node.Z, 0);
}

// The index lists node numbers in order of X, then Y, then Z. A node that coincides with an
// indexed one is stored but gets no entry, so the index can be shorter than the node list.
TEST(Mesh, NodeIndexOrder) {
  struct Case {
    std::string name;
    std::vector<TNode> nodes;
    Ints index;
  };
  // In "below first and above last", node 1 ties with node 0 in X and is lower in Y, so the index
  // becomes 1, 0. Node 2 ties with node 1 in X and is below it by Y, yet its X is 1.2E-10 above
  // that of node 0, a real difference. So it is below the first entry and above the last, and goes
  // to the end.
  const std::vector<Case> cases = {
      {"between two", {{0, 0, 0}, {1, 0, 0}, {0.5L, 0, 0}}, {0, 2, 1}},
      {"X ties, then Y, then Z", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 2, 1}},
      {"descending", {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}, {2, 1, 0}},
      {"bisection into the middle",
       {{0, 0, 0},
        {2, 0, 0},
        {4, 0, 0},
        {6, 0, 0},
        {8, 0, 0},
        {10, 0, 0},
        {5, 0, 0},
        {9, 0, 0},
        {1, 0, 0}},
       {0, 8, 1, 2, 6, 3, 4, 7, 5}},
      {"coinciding node found by bisection",
       {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {2, 0, 0}},
       {0, 1, 2, 3}},
      // The tolerance makes the order non-transitive, so a node can be below
      // the first indexed node and above the last; the later rule wins.
      {"below first and above last: appended",
       {{0, 1, 0}, {0.6E-10L, 0, 0}, {1.2E-10L, -1, 0}},
       {1, 0, 2}},
      {"coincides with first, above last: found",
       {{0, 0, 0}, {1.5E-10L, -1, 0}, {0.75E-10L, 0, 0}},
       {0, 1}},
      {"below first, coincides with last: found",
       {{0, 1, 0}, {1.5E-10L, 0, 0}, {0.75E-10L, 0, 0}},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = MeshOf(c.nodes);
    EXPECT_EQ(mesh->NodeCount(), static_cast<int32_t>(c.nodes.size()));
    EXPECT_EQ(Items(mesh->NodeIndex()), c.index);
  }
}

// A difference of exactly 1.0E-10 already separates two nodes, and a smaller one does not. Delta
// -1.0E-10 puts the new node first, giving 1, 0, while 0.99E-10 leaves only node 0 in the index.
TEST(Mesh, ToleranceBoundary) {
  struct Case {
    long double delta;
    Ints index;
  };
  const std::vector<Case> cases = {
      {1.0E-11L, {0}},     {2.0E-10L, {0, 1}}, {1.0E-10L, {0, 1}},
      {-1.0E-10L, {1, 0}}, {0.99E-10L, {0}},   {-0.99E-10L, {0}},
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (const Case& c : cases) {
      SCOPED_TRACE("axis " + std::to_string(axis) + ", delta " +
                   std::to_string(static_cast<double>(c.delta)));
      // The other two coordinates stay zero, so the chosen axis alone decides the comparison.
      TNode moved{};
      (axis == 0 ? moved.X : axis == 1 ? moved.Y : moved.Z) = c.delta;
      auto mesh = MeshOf({{0, 0, 0}, moved});
      EXPECT_EQ(mesh->NodeCount(), 2);
      EXPECT_EQ(mesh->NodeElements().RowCount(), 2);
      EXPECT_EQ(Items(mesh->NodeIndex()), c.index);
      // The expected sign follows from the case: one index entry means the nodes compare equal,
      // otherwise the sign is that of delta.
      EXPECT_EQ(TMesh::CompareNodes(moved, TNode{}),
                c.index.size() == 1 ? 0 : (c.delta < 0 ? -1 : 1));
    }
  }
}

// CountingPump takes no argument and keeps nothing itself, so its count lives here.
// CountingPumpScope sets it to zero.
int gPumpCalls = 0;
void CountingPump() { ++gPumpCalls; }

// Installs the counting pump for one scope and puts the previous one back.
struct CountingPumpScope {
  // SetMessagePump hands back the pump it replaces, so one call both installs the new pump and
  // saves the old one.
  CountingPumpScope() : previous(platform::SetMessagePump(CountingPump)) { gPumpCalls = 0; }
  // Runs however the scope is left, so a failed test does not leave its pump installed for the
  // next one.
  ~CountingPumpScope() { platform::SetMessagePump(previous); }
  platform::MessagePump previous;
};

TEST(Mesh, MessagesAreProcessedOncePerBisectionProbe) {
  struct Case {
    int32_t indexed;  // nodes 0 .. indexed-1 on the X axis
    long double x;
    int probes;
  };
  // For x = 3.5 among eight nodes the ends 0 and 7 are looked at first, without a pump call.
  // Bisection then probes 3, 5 and 4 and stops between 3 and 4, which makes three calls. For x =
  // 0.5 it probes 3 and 1 and stops after two.
  const std::vector<Case> cases = {
      {2, 0.5L, 1},  // two indexed nodes still take one probe
      {8, 3.5L, 3},  {8, 0.5L, 2}, {8, 6.5L, 3}, {8, 3.0L, 1},  // probe 3 hits the coinciding node
      {8, -1.0L, 0}, {8, 8.0L, 0}, {8, 0.0L, 0}, {8, 7.0L, 0},  // decided at the ends
      {1, 0.5L, 0},  {0, 0.5L, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("indexed " + std::to_string(c.indexed) + ", x " +
                 std::to_string(static_cast<double>(c.x)));
    // Installed before the mesh is built, so that the check for zero calls covers the building
    // too.
    CountingPumpScope pump;
    auto mesh = LineMesh(c.indexed);
    EXPECT_EQ(gPumpCalls, 0);  // ascending nodes are appended after one look at the end
    mesh->AddNode({c.x, 0, 0});
    EXPECT_EQ(gPumpCalls, c.probes);
  }
}

TEST(Mesh, OnlyTheNodeSearchProcessesMessages) {
  CountingPumpScope pump;
  // The nodes at 2, 1 and 3 fall between the ends of the index, so the build cannot do without
  // bisection and the count is not trivially zero.
  auto mesh = MeshOf({{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  const int buildCalls = gPumpCalls;
  EXPECT_GT(buildCalls, 0);
  // Starts the count again, so that the next check sees the element calls alone and the last one
  // the clone alone.
  gPumpCalls = 0;
  mesh->AddElement(List({0, 1, 2}));
  mesh->ReplaceElement(0, List({2, 3, 4}));
  EXPECT_EQ(gPumpCalls, 0);
  auto clone = mesh->Clone();
  EXPECT_EQ(gPumpCalls, buildCalls);  // the clone repeats the same searches
}

TEST(Mesh, AddElement) {
  TMesh mesh(3);
  for (int i = 0; i < 4; ++i) mesh.AddNode({static_cast<long double>(i), 0, 0});
  mesh.AddElement(List({0, 1, 2, 3, 3}));  // entries past the third are ignored
  mesh.AddElement(List({2, 2, 3}));        // a repeated node enters the element once
  EXPECT_EQ(mesh.ElementCount(), 2);
  EXPECT_EQ(Items(*mesh.GetElement(0)), (Ints{0, 1, 2}));
  EXPECT_EQ(Items(*mesh.GetElement(1)), (Ints{2, 2, 3}));
  EXPECT_EQ(mesh.ElementNode(1, 2), 3);
  // Element 1 keeps node 2 twice in its own list, yet row 2 reads 0, 1 and not 0, 1, 1.
  EXPECT_EQ(AllRows(mesh), (Rows{Slots({0}), Slots({0}), Slots({0, 1}), Slots({1})}));
}

TEST(Mesh, ElevenElementsOnOneNodeWidenTheTable) {
  TMesh mesh(3);
  for (int i = 0; i < 13; ++i) mesh.AddNode({static_cast<long double>(i), 0, 0});
  // Node 0 is in every element while the others are in two at most, so ten elements fill row 0
  // exactly and leave free slots elsewhere.
  for (int e = 0; e < 10; ++e) mesh.AddElement(List({0, e + 1, e + 2}));
  EXPECT_EQ(mesh.NodeElements().ColCount(), 10);
  // Row 0 has no free slot left for this one, so the whole table grows by one column.
  mesh.AddElement(List({0, 11, 12}));
  // Must stop the test on failure, because the loop below reads column 10, which exists only after
  // the widening.
  ASSERT_EQ(mesh.NodeElements().ColCount(), 11);
  EXPECT_EQ(Row(mesh, 0), (Ints{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (int32_t node = 1; node < 13; ++node)
    EXPECT_EQ(mesh.NodeElements().Get(node, 10), -1) << "node " << node;
  EXPECT_EQ(Row(mesh, 1), Slots({0}, 11));
  EXPECT_EQ(Row(mesh, 12), Slots({10}, 11));
  // A node added after widening gets a row of the new width.
  mesh.AddNode({20, 0, 0});
  EXPECT_EQ(Row(mesh, 13), Slots({}, 11));
}

TEST(Mesh, ReplaceElement) {
  struct Case {
    std::string name;
    std::vector<Ints> elements;  // on nodes 0 .. 3
    int32_t index;
    Ints nodes;
    Rows rows;  // filled slots per node
  };
  // In the second case node 0 starts with 0, 1, 2. Element 0 is taken out, the rest close up to 1,
  // 2, and it comes back behind them: 1, 2, 0. Node 3 is not in the element, so its row stays 1,
  // 2.
  const std::vector<Case> cases = {
      {"one node moves", {{0, 1, 2}}, 0, {0, 1, 3}, {{0}, {0}, {}, {0}}},
      // A node that stays loses the element and takes it back in its first free slot.
      {"same nodes go to the end of their rows",
       {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}},
       0,
       {0, 1, 2},
       {{1, 2, 0}, {1, 0}, {2, 0}, {1, 2}}},
      // Position by position: position 0 finds the element already in node 1's
      // row, then position 1 takes it out of that row.
      {"swapped nodes", {{0, 1, 2}}, 0, {1, 0, 2}, {{0}, {}, {0}, {}}},
      {"later element, rotated: node 3 loses it the same way",
       {{0, 1, 2}, {1, 2, 3}},
       1,
       {3, 0, 1},
       {{0, 1}, {0, 1}, {0}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMesh mesh(3);
    for (int i = 0; i < 4; ++i) mesh.AddNode({static_cast<long double>(i), 0, 0});
    for (const Ints& e : c.elements) mesh.AddElement(List(e));
    mesh.ReplaceElement(c.index, List(c.nodes));
    EXPECT_EQ(mesh.ElementCount(), static_cast<int32_t>(c.elements.size()));
    EXPECT_EQ(Items(*mesh.GetElement(c.index)), c.nodes);
    Rows expected;
    for (const Ints& filled : c.rows) expected.push_back(Slots(filled));
    EXPECT_EQ(AllRows(mesh), expected);
  }
}

TEST(Mesh, RemovingFromAFullRowKeepsTheOthersInOrder) {
  TMesh mesh(3);
  for (int i = 0; i < 13; ++i) mesh.AddNode({static_cast<long double>(i), 0, 0});
  for (int e = 0; e < 10; ++e) mesh.AddElement(List({0, e + 1, e + 2}));
  // Element 3 was 0, 4, 5, so only its first position changes. Row 0 is full at this moment and
  // has no -1 to mark its end. Elements 4 to 9 must still move up one slot, and the last slot must
  // become empty.
  mesh.ReplaceElement(3, List({12, 4, 5}));
  EXPECT_EQ(mesh.NodeElements().ColCount(), 10);
  EXPECT_EQ(Row(mesh, 0), (Ints{0, 1, 2, 4, 5, 6, 7, 8, 9, -1}));
  EXPECT_EQ(Row(mesh, 12), Slots({3}));
  EXPECT_EQ(Items(*mesh.GetElement(3)), (Ints{12, 4, 5}));
}

// Leaves out the node-to-element table on purpose: its width and the order within a row depend on
// how the mesh was built, and a clone may differ there.
void ExpectSameMesh(const TMesh& a, const TMesh& b) {
  EXPECT_EQ(a.NodesPerElement(), b.NodesPerElement());
  // The loops below use the counts of a for both meshes, so unequal counts have to end the helper
  // here. That leaves the helper only; the calling test goes on.
  ASSERT_EQ(a.NodeCount(), b.NodeCount());
  ASSERT_EQ(a.ElementCount(), b.ElementCount());
  for (int32_t i = 0; i < a.NodeCount(); ++i) {
    const TNode p = a.GetNode(i), q = b.GetNode(i);
    EXPECT_TRUE(p.X == q.X && p.Y == q.Y && p.Z == q.Z) << "node " << i;
  }
  for (int32_t e = 0; e < a.ElementCount(); ++e)
    EXPECT_EQ(Items(*a.GetElement(e)), Items(*b.GetElement(e))) << "element " << e;
  ExpectSameExtents(ExtentsOf(a), ExtentsOf(b));
  EXPECT_EQ(Items(a.NodeIndex()), Items(b.NodeIndex()));
}

TEST(Mesh, CloneIsEqualAndIndependent) {
  // The source is a temporary that is gone after this statement, so the checks below also need a
  // clone that does not depend on it.
  auto empty = TMesh(4).Clone();
  EXPECT_EQ(empty->NodesPerElement(), 4);
  ExpectSameExtents(ExtentsOf(*empty), {0, 0, 0, 0, 0, 0, 0, 0, 0});

  TMesh source(3);
  for (int i = 0; i < 13; ++i) source.AddNode({0.5L * i, 1.0L / (i + 1), -0.25L * i});
  source.AddNode({1, 0.5L, -0.5L});  // coincides with node 2: stored, not indexed
  for (int e = 0; e < 11; ++e) source.AddElement(List({0, e + 1, e + 2}));
  // Takes element 4 out of row 0, which then holds ten elements. The table keeps its 11 columns,
  // so the widths of source and clone can differ.
  source.ReplaceElement(4, List({13, 5, 6}));
  ASSERT_EQ(source.NodeElements().ColCount(), 11);

  auto clone = source.Clone();
  ExpectSameMesh(*clone, source);
  // Rebuilt from scratch, the clone's node 0 needs only 10 slots.
  EXPECT_EQ(clone->NodeElements().ColCount(), 10);
  EXPECT_EQ(Row(*clone, 0), (Ints{0, 1, 2, 3, 5, 6, 7, 8, 9, 10}));

  const Rows sourceRows = AllRows(source);
  // The source has nodes 0 to 13, so this one is number 14 in the clone, the number used by the
  // next two calls.
  clone->AddNode({100, -100, 100});
  clone->AddElement(List({14, 1, 2}));
  clone->ReplaceElement(0, List({14, 3, 4}));
  EXPECT_EQ(source.NodeCount(), 14);
  EXPECT_EQ(source.ElementCount(), 11);
  // The largest X is 0.5 * 12 = 6; extents shared with the clone would show 100.
  EXPECT_EQ(source.MaxX, 6);
  EXPECT_EQ(Items(*source.GetElement(0)), (Ints{0, 1, 2}));
  EXPECT_EQ(AllRows(source), sourceRows);
}

// Each coordinate fits in an extended long double, whose largest value is about 1.19E4932, but
// their difference of 2.0E4932 does not.
TEST(Mesh, OverflowingDifferencesRaiseTheOverflowError) {
  const TNode low{-1.0E4932L, 0, 0};
  const TNode high{1.0E4932L, 0, 0};
  // Passes only for a FloatError with this text. An exception of another type is not caught here
  // and fails the test.
  auto expectOverflow = [](auto&& action) {
    try {
      action();
      ADD_FAILURE() << "no error raised";
    } catch (const platform::FloatError& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
  };
  expectOverflow([&] { TMesh::CompareNodes(low, high); });
  expectOverflow([&] { MeshOf({low, high}); });
}

}  // namespace
