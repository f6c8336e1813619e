// TFastMesh against TMesh: random operation sequences applied to both must
// give the same accessor results, derived structures included.
#include "mesh/fast_mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "platform/float_errors.h"
#include "platform/processor_count.h"
#include "tests/support/same_bits.h"

namespace {

using Ints = std::vector<int32_t>;

using test_support::SameBits;

Ints Items(const TLongIntList& list) {
  Ints items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.Items(i));
  return items;
}

TLongIntList List(const Ints& values) {
  TLongIntList list;
  for (int32_t v : values) list.Add(v);
  return list;
}

// Everything either mesh lets a caller read, compared.
void ExpectSameMesh(const TMesh& ref, const TFastMesh& fast, const std::string& where) {
  SCOPED_TRACE(where);
  // ASSERT leaves at the first difference in size, since the loops below index both meshes by the
  // reference's counts.
  ASSERT_EQ(fast.NodeCount(), ref.NodeCount());
  ASSERT_EQ(fast.ElementCount(), ref.ElementCount());
  const long double refExtents[] = {ref.MinX, ref.MaxX,   ref.MinY,   ref.MaxY,  ref.MinZ,
                                    ref.MaxZ, ref.RangeX, ref.RangeY, ref.RangeZ};
  const long double fastExtents[] = {fast.MinX, fast.MaxX,   fast.MinY,   fast.MaxY,  fast.MinZ,
                                     fast.MaxZ, fast.RangeX, fast.RangeY, fast.RangeZ};
  // Compared by bits: == would take 0.0 and -0.0 as equal and a NaN as unequal to itself.
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(SameBits(fastExtents[i], refExtents[i])) << "extent " << i;
  for (int32_t i = 0; i < ref.NodeCount(); ++i) {
    const TNode a = ref.GetNode(i), b = fast.GetNode(i);
    ASSERT_TRUE(SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Z, b.Z)) << "node " << i;
  }
  for (int32_t e = 0; e < ref.ElementCount(); ++e)
    ASSERT_EQ(Items(*fast.GetElement(e)), Items(*ref.GetElement(e))) << "element " << e;
  EXPECT_EQ(fast.NodeIndex(), Items(ref.NodeIndex()));
  const TFastNodeElements& rows = fast.NodeElements();
  const TLongIntTable& table = ref.NodeElements();
  ASSERT_EQ(rows.RowCount(), table.RowCount());
  ASSERT_EQ(rows.ColCount(), table.ColCount());
  for (int32_t r = 0; r < table.RowCount(); ++r) {
    // The reference table has rows of equal width filled up with -1, while the fast mesh has rows
    // of their own length. With 4 columns, {4, 7} becomes {4, 7, -1, -1}; the order within the row
    // counts too.
    Ints padded = rows.Row(r);
    padded.resize(table.ColCount(), -1);
    ASSERT_EQ(padded, Items(*table.GetRow(r))) << "row " << r;
  }
}

// Coordinates from a small pool, so that nodes repeat, tie on X or Y and lie
// within, at and just beyond the index's tolerance of each other.
long double Coordinate(std::mt19937_64& random) {
  static const long double kPool[] = {
      0.0L,     1.0L, -1.0L, 0.5L, 1.0E-10L, 2.0E-10L, 0.5E-10L, 1.0L + 1.0E-10L, 1.0L - 0.6E-10L,
      1.0E-11L, 3.0L, 100.0L};
  // The bounds are inclusive: with 12 pool entries k runs from 0 to 13, and 12 and 13, one draw in
  // seven, take a fresh value between -5 and 5 instead.
  std::uniform_int_distribution<int> pick(0, std::size(kPool) + 1);
  const int k = pick(random);
  if (k < static_cast<int>(std::size(kPool))) return kPool[k];
  return std::uniform_real_distribution<double>(-5.0, 5.0)(random);
}

// One random sequence of node and element operations on both meshes, with
// reads (which build the fast mesh's derived structures) and clones in between.
void RunSequence(uint64_t seed, int32_t nodesPerElement, int32_t steps) {
  // All choices come from this one generator, so the seed in a failure message is enough to replay
  // the sequence.
  std::mt19937_64 random(seed);
  auto ref = std::make_unique<TMesh>(nodesPerElement);
  auto fast = std::make_unique<TFastMesh>(nodesPerElement);
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  // Needs at least one node, as the range would otherwise end at -1; the first three steps add
  // nodes to ensure it.
  auto someNode = [&] {
    return std::uniform_int_distribution<int32_t>(0, ref->NodeCount() - 1)(random);
  };
  auto someNodes = [&] {
    Ints nodes;
    // A later corner repeats the first one in about 15 of 100 cases, so elements that name a node
    // twice are covered.
    for (int32_t k = 0; k < nodesPerElement; ++k)
      nodes.push_back(chance(15) && k > 0 ? nodes[0] : someNode());
    if (chance(20)) nodes.push_back(someNode());  // entries past NodesPerElement are ignored
    return nodes;
  };
  for (int32_t step = 0; step < steps; ++step) {
    // Out of 100, 30 add a node, 30 add an element, 35 replace one, 3 compare the meshes and 2
    // clone them. Until there are three nodes, and then one element, the first two kinds are
    // forced, so that the later ones have something to pick from.
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (ref->NodeCount() < 3 || kind < 30) {
      const TNode node{Coordinate(random), Coordinate(random),
                       chance(20) ? Coordinate(random) : 0.0L};
      ref->AddNode(node);
      fast->AddNode(node);
    } else if (kind < 60 || ref->ElementCount() == 0) {
      const TLongIntList nodes = List(someNodes());
      ref->AddElement(nodes);
      fast->AddElement(nodes);
    } else if (kind < 95) {
      const int32_t e = std::uniform_int_distribution<int32_t>(0, ref->ElementCount() - 1)(random);
      Ints nodes = someNodes();
      // Redraws only the first corner, so that a replacement which shares its other nodes with the
      // old element is tried as well.
      if (chance(30))
        nodes = Items(*ref->GetElement(e)), nodes[0] = someNode();  // small changes too
      ref->ReplaceElement(e, List(nodes));
      fast->ReplaceElement(e, List(nodes));
    } else if (kind < 98) {
      // Reading builds the fast mesh's index and rows here, so the steps after it must keep
      // structures that already exist up to date.
      ExpectSameMesh(*ref, *fast, "seed " + std::to_string(seed) + " step " + std::to_string(step));
    } else {
      // The assignment destroys the source mesh, so later steps show whether a clone still
      // depended on it.
      ref = ref->Clone();
      fast = fast->Clone();
    }
  }
  ExpectSameMesh(*ref, *fast, "seed " + std::to_string(seed) + " end");
}

TEST(FastMesh, RandomSequencesMatchTheReference) {
  for (uint64_t seed = 1; seed <= 40; ++seed) RunSequence(seed, 3, 400);
  for (uint64_t seed = 41; seed <= 45; ++seed) RunSequence(seed, 4, 300);
  RunSequence(99, 3, 4000);  // long rows, a widened table, a deep index
}

TEST(FastMesh, OneNodeSharedByManyElementsWidensTheTableAlike) {
  TMesh ref(3);
  TFastMesh fast(3);
  for (int32_t i = 0; i < 40; ++i) {
    const TNode node{static_cast<long double>(i % 7), static_cast<long double>(i / 7), 0.0L};
    ref.AddNode(node);
    fast.AddNode(node);
  }
  // i runs from 1 to 38, giving 38 triangles that share node 0. Its row is the longest and sets
  // the table's width.
  for (int32_t i = 1; i + 1 < 40; ++i) {
    const TLongIntList nodes = List({0, i, i + 1});
    ref.AddElement(nodes);
    fast.AddElement(nodes);
  }
  // Moving node 0 to the end of each element takes it out of and back into row 0.
  for (int32_t e = 0; e < 38; e += 3) {
    // Element e was {0, e + 1, e + 2}, so this is the same triangle with its corners rotated, and
    // row 0 still ends up with 38 entries.
    const TLongIntList nodes = List({e + 1, e + 2, 0});
    ref.ReplaceElement(e, nodes);
    fast.ReplaceElement(e, nodes);
  }
  ExpectSameMesh(ref, fast, "fan");
  EXPECT_EQ(fast.NodeElements().ColCount(), 38);
}

TEST(FastMesh, OverflowingRangesRaiseTheSameError) {
  // Each X is in range, but their difference, 2.0E4932, exceeds the largest long double, about
  // 1.19E4932.
  const TNode low{-1.0E4932L, 0, 0};
  const TNode high{1.0E4932L, 5, 0};
  TMesh ref(3);
  TFastMesh fast(3);
  ref.AddNode(low);
  fast.AddNode(low);
  std::string refError, fastError;
  try {
    ref.AddNode(high);
  } catch (const platform::FloatError& e) {
    refError = e.what();
  }
  try {
    fast.AddNode(high);
  } catch (const platform::FloatError& e) {
    fastError = e.what();
  }
  // The literal keeps the test from passing on two empty strings, which is what they stay when
  // nothing is thrown.
  EXPECT_EQ(refError, "Floating point overflow");
  EXPECT_EQ(fastError, refError);
  // The node is kept and the extents updated as far as the reference gets.
  EXPECT_EQ(fast.NodeCount(), ref.NodeCount());
  EXPECT_EQ(fast.MaxX, ref.MaxX);
  EXPECT_EQ(fast.MaxY, ref.MaxY);
  EXPECT_EQ(fast.RangeY, ref.RangeY);
}

// AddNodes and AddElements leave the mesh as one-by-one AddNode and
// AddElement calls (held to the reference above), on one thread or several:
// random nodes, NaNs first and in between (left out of the extents by the
// comparisons), and nodes added to a mesh that has some.
TEST(FastMesh, AddingInBulkIsAddingOneByOne) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  std::mt19937_64 random(3);
  std::uniform_real_distribution<long double> coordinate(-1000.0L, 1000.0L);
  std::vector<TNode> many(300000);
  for (TNode& node : many) node = {coordinate(random), coordinate(random), coordinate(random)};
  std::vector<TNode> nanFirst = many, nanBetween = many;
  // With 0 nodes added before, node 0 is the first of the bulk. With 5, it goes through AddNode,
  // and the NaN in node 7 is in the third node of the bulk.
  nanFirst[0].X = nan;
  nanFirst[7].Y = nan;
  nanBetween[200000] = {nan, nan, nan};
  std::vector<std::array<int32_t, 3>> rows(200000);
  std::uniform_int_distribution<int32_t> node(0, static_cast<int32_t>(many.size()) - 1);
  for (auto& row : rows) row = {node(random), node(random), node(random)};
  // The thread count outlives this test, so it is kept here and set again after the loops.
  const int32_t before = platform::RunThreads();
  for (int32_t threads : {1, 2, 3})
    for (const std::vector<TNode>* nodes : {&many, &nanFirst, &nanBetween})
      for (size_t already : {size_t{0}, size_t{5}}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(already) + " before");
        platform::SetRunThreads(threads);
        TFastMesh one(3), bulk(3);
        for (size_t i = 0; i < nodes->size(); ++i) one.AddNode((*nodes)[i]);
        for (size_t i = 0; i < already; ++i) bulk.AddNode((*nodes)[i]);
        // The callback counts from 0 within the bulk, so i is shifted past the nodes already
        // there: with 5 before, i = 0 reads node 5.
        bulk.AddNodes(nodes->size() - already, [&](size_t i) { return (*nodes)[already + i]; });
        for (const auto& row : rows) one.AddElement(row);
        bulk.AddElements(rows);
        const long double oneExtents[] = {one.MinX, one.MaxX,   one.MinY,   one.MaxY,  one.MinZ,
                                          one.MaxZ, one.RangeX, one.RangeY, one.RangeZ};
        const long double bulkExtents[] = {bulk.MinX,   bulk.MaxX,   bulk.MinY,
                                           bulk.MaxY,   bulk.MinZ,   bulk.MaxZ,
                                           bulk.RangeX, bulk.RangeY, bulk.RangeZ};
        for (int i = 0; i < 9; ++i)
          EXPECT_TRUE(SameBits(bulkExtents[i], oneExtents[i])) << "extent " << i;
        ASSERT_EQ(bulk.NodeCount(), one.NodeCount());
        for (int32_t i = 0; i < one.NodeCount(); ++i) {
          const TNode a = one.GetNode(i), b = bulk.GetNode(i);
          ASSERT_TRUE(SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Z, b.Z)) << i;
        }
        EXPECT_EQ(bulk.Elements(), one.Elements());
      }
  platform::SetRunThreads(before);
}

TEST(FastMesh, CloneIsEqualAndIndependent) {
  TFastMesh source(3);
  // The points are out of X order (0, 2, 1), so that the index differs from the plain node
  // numbers.
  for (long double x : {0.0L, 2.0L, 1.0L}) source.AddNode({x, x * x, 0.0L});
  source.AddElement(List({0, 1, 2}));
  auto clone = source.Clone();
  clone->AddNode({-3.0L, 9.0L, 0.0L});
  // Node 3 exists only in the clone, so element storage shared between the two would show up in
  // the source.
  clone->ReplaceElement(0, List({3, 1, 2}));
  EXPECT_EQ(source.NodeCount(), 3);
  EXPECT_EQ(source.MinX, 0.0L);
  EXPECT_EQ(Items(*source.GetElement(0)), (Ints{0, 1, 2}));
  EXPECT_EQ(clone->MinX, -3.0L);
  // Node numbers by rising X: -3, 0, 1, 2.
  EXPECT_EQ(clone->NodeIndex(), (Ints{3, 0, 2, 1}));
}

}  // namespace
