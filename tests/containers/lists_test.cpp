/*
 * Checks the growing lists of integers, extended floats, nodes and colours. Typed tests put the
 * same growth rules to the four classes: no store at first, then one growth step at a time. Plain
 * tests cover what differs by class or needs real values: item sizes, exact storage, Put, Insert,
 * search, cloning and the hard maximum. LongInts builds a list and ItemsOf reads it back, so whole
 * contents compare as vectors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "containers/lists.h"

namespace {

// Reads up to Count, not Capacity, so spare room never shows up in a comparison.
template <class List>
std::vector<typename List::Item> ItemsOf(const List& list) {
  std::vector<typename List::Item> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.Items(i));
  return items;
}

TLongIntList LongInts(std::initializer_list<int32_t> items) {
  TLongIntList list;
  for (int32_t v : items) list.Add(v);
  return list;
}

// Empty, since each test makes its own list; the typed suite needs a class template to instantiate
// for each type in ListTypes.
template <class List>
class ListFamilyTest : public ::testing::Test {};

using ListTypes = ::testing::Types<TLongIntList, TExtendedList, TNodeList, TColorList>;
TYPED_TEST_SUITE(ListFamilyTest, ListTypes);

TYPED_TEST(ListFamilyTest, NewListHasNoStoreAndFirstAddGivesOneStep) {
  TypeParam list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_FALSE(list.HasStore());
  list.Add(typename TypeParam::Item{});
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Capacity(), list.GrowthStep());
  EXPECT_TRUE(list.HasStore());
}

// Filling the last free place must not grow the list; the next Add does. With a step of 16, the
// 16th item leaves the capacity at 16 and the 17th makes it 32.
TYPED_TEST(ListFamilyTest, GrowsOneStepWhenFull) {
  TypeParam list;
  const int32_t step = list.GrowthStep();
  for (int32_t i = 0; i < step; ++i) list.Add(typename TypeParam::Item{});
  EXPECT_EQ(list.Capacity(), step);
  list.Add(typename TypeParam::Item{});
  EXPECT_EQ(list.Capacity(), 2 * step);
}

TEST(Lists, ItemSizesAndStepsOfTheFamily) {
  EXPECT_EQ(TLongIntList().ItemSize(), 4);
  // Ten bytes are the 80 bits of an extended value without the padding that long double usually
  // has in memory. A node is three of them, hence 30.
  EXPECT_EQ(TExtendedList().ItemSize(), 10);
  EXPECT_EQ(TNodeList().ItemSize(), 30);
  EXPECT_EQ(TColorList().ItemSize(), 4);
  EXPECT_EQ(TLongIntList().GrowthStep(), 1);
  EXPECT_EQ(TExtendedList().GrowthStep(), 16);
  EXPECT_EQ(TNodeList().GrowthStep(), 16);
  EXPECT_EQ(TColorList().GrowthStep(), 16);
}

TEST(Lists, ExtendedItemsRoundTripAllEightyBits) {
  TExtendedList list;
  const long double third = 1.0L / 3;
  list.Add(third);
  list.Add(-0.0L);
  list.Add(1.0E4900L);
  EXPECT_EQ(list.First(), third);
  EXPECT_TRUE(std::signbit(list.Items(1)));
  EXPECT_EQ(list.Last(), 1.0E4900L);
}

TEST(Lists, NodeRecordsAreCopiedWhole) {
  TNodeList list;
  TNode node{1.0L / 3, 2.0L / 3, -7.0L};
  list.Add(node);
  node.X = 99;  // the list holds its own copy
  TNode out = list.Items(0);
  EXPECT_EQ(out.X, 1.0L / 3);
  EXPECT_EQ(out.Y, 2.0L / 3);
  EXPECT_EQ(out.Z, -7.0L);
}

TEST(Lists, PutAtCountAppendsAndBelowCountOverwrites) {
  TLongIntList list = LongInts({1, 2, 3});
  list.Put(3, 4);
  EXPECT_EQ(ItemsOf(list), (std::vector<int32_t>{1, 2, 3, 4}));
  list.Put(1, 9);
  EXPECT_EQ(ItemsOf(list), (std::vector<int32_t>{1, 9, 3, 4}));
}

TEST(Lists, PutBeyondCountRaisesCountAndCapacity) {
  TLongIntList list = LongInts({1, 2});
  // Count is 2, so this writes index 7 and the list then holds 8 items.
  list.Put(list.Count() + 5, 42);
  EXPECT_EQ(list.Count(), 8);
  EXPECT_GE(list.Capacity(), 8);
  EXPECT_EQ(list.Last(), 42);
  TExtendedList floats;
  // Index 20 in an empty list needs 21 places, more than one step of 16 gives.
  floats.Put(20, 1.5L);
  EXPECT_EQ(floats.Count(), 21);
  EXPECT_EQ(floats.Capacity(), 32);  // two steps of 16
}

TEST(Lists, InsertCases) {
  struct Case {
    std::initializer_list<int32_t> before;
    int32_t index;
    std::vector<int32_t> after;
  };
  // An index equal to the count appends, also in an empty list, where 0 is both the start and the
  // end.
  const Case cases[] = {
      {{1, 2, 3}, 0, {7, 1, 2, 3}},
      {{1, 2, 3}, 3, {1, 2, 3, 7}},
      {{1, 2, 3}, 1, {1, 7, 2, 3}},
      {{5}, 1, {5, 7}},
      {{}, 0, {7}},
  };
  for (const Case& c : cases) {
    TLongIntList list = LongInts(c.before);
    list.Insert(c.index, 7);
    EXPECT_EQ(ItemsOf(list), c.after) << "insert at " << c.index;
  }
}

TEST(Lists, IndexOfFindsTheLowestIndex) {
  EXPECT_EQ(LongInts({4, 5, 4, 5}).IndexOf(5), 1);
  EXPECT_EQ(LongInts({4, 5}).IndexOf(6), -1);
  EXPECT_EQ(TLongIntList().IndexOf(0), -1);
}

TEST(Lists, CloneIsIndependentWithTheClassGrowth) {
  TLongIntList empty;
  auto emptyClone = empty.Clone();
  EXPECT_EQ(emptyClone->Count(), 0);
  EXPECT_EQ(emptyClone->Capacity(), 0);
  EXPECT_FALSE(emptyClone->HasStore());

  TExtendedList source;
  // One item more than a step, so the clone's capacity of 32 shows rounding up to whole steps.
  for (int i = 0; i < 17; ++i) source.Add(i / 10.0L);
  auto clone = source.Clone();
  EXPECT_EQ(clone->Count(), 17);
  EXPECT_EQ(clone->Capacity(), 32);
  // Overwriting and appending in the clone must leave the source's first item and count as they
  // were.
  clone->Put(0, 99.0L);
  clone->Add(1.0L);
  EXPECT_EQ(source.Items(0), 0.0L);
  EXPECT_EQ(source.Count(), 17);
  EXPECT_EQ(ItemsOf(*LongInts({3, 1, 2}).Clone()), (std::vector<int32_t>{3, 1, 2}));
}

TEST(Lists, GrowthStopsAtTheHardMaximum) {
  TColorList list;
  // Asking for too much is cut to the maximum without an error; the exception comes when an item
  // has no place to go.
  list.SetCapacity(kMaxListItems + 100);
  EXPECT_EQ(list.Capacity(), kMaxListItems);
  list.Put(kMaxListItems - 1, RGB(1, 2, 3));  // the last place there is
  EXPECT_EQ(list.Count(), kMaxListItems);
  EXPECT_EQ(list.Last(), RGB(1, 2, 3));
  EXPECT_THROW(list.Add(0), std::length_error);
  EXPECT_THROW(list.Put(kMaxListItems, 0), std::length_error);
  // The failed Add and Put must leave the list as it was.
  EXPECT_EQ(list.Count(), kMaxListItems);
  EXPECT_EQ(list.Capacity(), kMaxListItems);
}

TEST(Lists, GrowNeverPassesTheMaximum) {
  TExtendedList list;
  // Five places remain, fewer than the step of 16, so Grow adds just those five.
  list.SetCapacity(kMaxListItems - 5);
  list.Grow();
  EXPECT_EQ(list.Capacity(), kMaxListItems);
}

TEST(Lists, ColourBytes) {
  TColor c = RGB(10, 20, 30);
  // Red is the lowest byte: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E, read from right to left.
  EXPECT_EQ(c, 0x1E140Au);
  EXPECT_EQ(GetRValue(c), 10u);
  EXPECT_EQ(GetGValue(c), 20u);
  EXPECT_EQ(GetBValue(c), 30u);
}

}  // namespace
