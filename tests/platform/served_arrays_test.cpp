// The served helpers build the vector the plain call builds, and call the
// message pump between steps when (and only when) there is more than one.
#include "platform/served_arrays.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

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
    int pumps;  // at least
  };
  // Growing from nothing, from part of a step, across several steps, past
  // the capacity of a filled vector (its items moved over), and shrinking.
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
    EXPECT_GE(gPumps, c.pumps) << c.from << " to " << c.to;
    if (c.to <= kStep && c.from <= c.to) {
      EXPECT_EQ(gPumps, 0) << c.from << " to " << c.to;
    }

    std::vector<Row> filled(c.from, Row{4, 5, 6}), plainFilled = filled;
    platform::ResizeServed(filled, c.to, Row{7, 8, 9});
    plainFilled.resize(c.to, Row{7, 8, 9});
    EXPECT_EQ(filled, plainFilled) << c.from << " to " << c.to;
  }
}

TEST_F(ServedArrays, AssignAndScanGiveThePlainResults) {
  std::vector<int64_t> source(3 * platform::ServedItems<int64_t>() + 11);
  std::iota(source.begin(), source.end(), -5);
  std::vector<int64_t> assigned(17, 99);
  platform::AssignServed(assigned, source.begin(), source.end());
  EXPECT_EQ(assigned, source);
  EXPECT_GE(gPumps, 3);
  platform::AssignServed(assigned, source.begin(), source.begin() + 4);
  EXPECT_EQ(assigned, std::vector<int64_t>(source.begin(), source.begin() + 4));

  // Moved, not copied, when the capacity grows.
  std::vector<std::string> names(platform::ServedItems<std::string>() + 3,
                                 "a long name, not kept inline");
  const std::vector<std::string> expected = names;
  platform::ReserveServed(names, 4 * names.size());
  EXPECT_EQ(names, expected);
  EXPECT_GE(names.capacity(), 4 * expected.size());

  gPumps = 0;
  const auto at = [&](int64_t i) { return source[static_cast<size_t>(i)]; };
  const auto served = platform::ServedScan(at);
  int64_t sum = 0;
  for (int64_t i = 0; i < 3 * platform::kServedScan; ++i) sum += served(i % std::ssize(source));
  int64_t plainSum = 0;
  for (int64_t i = 0; i < 3 * platform::kServedScan; ++i) plainSum += at(i % std::ssize(source));
  EXPECT_EQ(sum, plainSum);
  EXPECT_EQ(gPumps, 3);
}

}  // namespace
