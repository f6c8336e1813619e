// The served helpers build the vector the plain call builds, and call the
// message pump between steps when (and only when) there is more than one.
#include "platform/served_arrays.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "platform/processor_count.h"

namespace {

int gPumps = 0;

class ServedArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    gPumps = 0;
    previous_ = platform::SetMessagePump([] { ++gPumps; });
  }
  void TearDown() override { platform::SetMessagePump(previous_); }

 private:
  platform::MessagePump previous_ = nullptr;
};

using Row = std::array<int32_t, 3>;
constexpr size_t kStep = platform::ServedItems<Row>();

TEST_F(ServedArrays, ResizeGivesThePlainResizeAndServesBetweenSteps) {
  struct Case {
    size_t from, to;
    int pumps;  // one between two steps of moving or making items
  };
  // Growing from nothing, from part of a step, across several steps, past
  // the capacity of a filled vector (its items moved over in two steps,
  // then three of growth), and shrinking.
  const Case cases[] = {
      {0, 0, 0},        {0, 10, 0}, {5, kStep, 0}, {0, 3 * kStep, 2}, {kStep + 7, 4 * kStep + 1, 3},
      {2 * kStep, 5, 0}};
  for (const Case& c : cases) {
    std::vector<Row> served(c.from, Row{1, 2, 3}), plain = served;
    for (size_t i = 0; i < served.size(); ++i) served[i][0] = plain[i][0] = static_cast<int32_t>(i);
    gPumps = 0;
    platform::ResizeServed(served, c.to);
    plain.resize(c.to);
    EXPECT_EQ(served, plain) << c.from << " to " << c.to;
    EXPECT_EQ(gPumps, c.pumps) << c.from << " to " << c.to;

    std::vector<Row> filled(c.from, Row{4, 5, 6}), plainFilled = filled;
    platform::ResizeServed(filled, c.to, Row{7, 8, 9});
    plainFilled.resize(c.to, Row{7, 8, 9});
    EXPECT_EQ(filled, plainFilled) << c.from << " to " << c.to;
  }

  // Within the room the vector has, its items stay where they are.
  std::vector<Row> roomy;
  roomy.reserve(3 * kStep);
  roomy.resize(10);
  const Row* items = roomy.data();
  platform::ResizeServed(roomy, 2 * kStep);
  EXPECT_EQ(roomy.data(), items);
}

// Large enough that the room's pages are first written on the threads
// before the items are made: still the plain call's vector, on one thread or
// several, grown from nothing or from a part.
TEST_F(ServedArrays, ArraysWhosePagesAreTouchedFirstAreThePlainOnes) {
  const size_t large = 3 * platform::kTouchedBytes / sizeof(Row) + 5;
  const int32_t before = platform::RunThreads();
  for (int32_t threads : {1, 2, 3}) {
    platform::SetRunThreads(threads);
    for (size_t from : {size_t{0}, kStep + 3}) {
      std::vector<Row> served(from, Row{1, 2, 3}), plain = served;
      platform::ResizeServed(served, large);
      plain.resize(large);
      EXPECT_EQ(served, plain) << threads << " threads from " << from;
      platform::ResizeServed(served, 2 * large, Row{7, 8, 9});
      plain.resize(2 * large, Row{7, 8, 9});
      EXPECT_EQ(served, plain) << threads << " threads from " << from;
    }
    std::vector<int64_t> source(platform::kTouchedBytes / sizeof(int64_t) * 2 + 9);
    std::iota(source.begin(), source.end(), 3);
    std::vector<int64_t> assigned(5, 1);
    platform::AssignServed(assigned, source.begin(), source.end());
    EXPECT_EQ(assigned, source) << threads << " threads";
  }
  platform::SetRunThreads(before);
}

TEST_F(ServedArrays, AssignKeepsTheRoomAndReserveMovesTheItems) {
  std::vector<int64_t> source(3 * platform::ServedItems<int64_t>() + 11);
  std::iota(source.begin(), source.end(), -5);
  std::vector<int64_t> assigned(17, 99);
  platform::AssignServed(assigned, source.begin(), source.end());
  EXPECT_EQ(assigned, source);
  EXPECT_EQ(gPumps, 3);
  // The room asked for beforehand is kept, as with the plain call.
  std::vector<int64_t> room;
  room.reserve(source.size() + 1000);
  platform::AssignServed(room, source.begin(), source.begin() + 4);
  EXPECT_EQ(room, std::vector<int64_t>(source.begin(), source.begin() + 4));
  EXPECT_EQ(room.capacity(), source.size() + 1000);

  // Moved, not copied: each string keeps its own buffer.
  std::vector<std::string> names(platform::ServedItems<std::string>() + 3,
                                 "a name too long to be kept inline");
  std::vector<const char*> buffers;
  for (const std::string& name : names) buffers.push_back(name.data());
  platform::ReserveServed(names, 4 * names.size());
  EXPECT_EQ(names.capacity(), 4 * buffers.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i].data(), buffers[i]) << i;
}

TEST_F(ServedArrays, ScanServesEveryStretchAndReadsThePlainItems) {
  std::vector<int64_t> source(1000);
  std::iota(source.begin(), source.end(), 1);
  const auto at = [&](int64_t i) { return source[static_cast<size_t>(i % 1000)]; };
  const auto served = platform::ServedScan(at);
  int64_t sum = 0, plainSum = 0;
  for (int64_t i = 0; i < 3 * platform::kServedScan; ++i) {
    sum += served(i);
    plainSum += at(i);
  }
  EXPECT_EQ(sum, plainSum);
  EXPECT_EQ(gPumps, 3);
}

}  // namespace
