/*
 * Traces level lines through a single triangle and the default square, then checks the new nodes,
 * values, bands and draw order. Some tests hand values and levels straight to the TContours
 * constructor; others let CreateContours space the levels evenly over the values. Elements are
 * split level by level, and each final piece gets its band from the mean of its corner values. The
 * cursor tests hook the global cursor setter and message pump to watch the cursor while tracing
 * runs or fails.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "contour_fixtures.h"
#include "contours/contours.h"
#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/screen_cursor.h"

using namespace contour_fixtures;

namespace {

using Ints = std::vector<int32_t>;

std::unique_ptr<TContours> Trace(const TMesh& mesh, std::initializer_list<long double> values,
                                 std::initializer_list<long double> levels) {
  auto colors = ComputeColors(static_cast<int32_t>(levels.size()));
  return std::make_unique<TContours>(mesh, *MakeList(values), *MakeList(levels), *colors);
}

// Corners in stored order, so comparing them pins the winding and the starting corner as well as
// the set of nodes.
Ints ElementNodes(const TMesh& mesh, int32_t e) {
  return {mesh.ElementNode(e, 0), mesh.ElementNode(e, 1), mesh.ElementNode(e, 2)};
}

TEST(Trace, DefaultSquareAtNineLevels) {
  auto mesh = DefaultSquare();
  auto values = MakeList({0, 0, 0, 0, 1000});
  // The levels are 100 to 900. Each level cuts each of the 4 source elements once, adding two
  // nodes and two elements: 4 + 4 * 9 * 2 = 76 elements, 5 + 72 = 77 nodes.
  auto contours = CreateContours(*mesh, *values, 9);
  const TMesh& traced = *contours->Mesh;

  EXPECT_EQ(traced.ElementCount(), 76);
  EXPECT_EQ(traced.NodeCount(), 77);
  EXPECT_EQ(contours->Values->Count(), 77);
  // Nine levels make ten bands. Each source element leaves a strip of two triangles in bands 0 to
  // 8, 4 * 2 = 8, and one tip at the centre in band 9.
  std::vector<int> perBand(10);
  for (int32_t band : ToVector(*contours->Bands)) ++perBand.at(band);
  EXPECT_EQ(perBand, (std::vector<int>{8, 8, 8, 8, 8, 8, 8, 8, 8, 4}));

  // Element 0 at level 100 adds (5, 5) and (95, 5); element 1 adds (95, 5)
  // again as its own node, then (95, 95).
  struct Added {
    int32_t node;
    long double x, y;
  } added[] = {{5, 5, 5}, {6, 95, 5}, {7, 95, 5}, {8, 95, 95}};
  // Level 100 lies a tenth of the way from a corner at 0 to the centre (50, 50) at 1000.
  for (const Added& a : added) {
    TNode n = traced.GetNode(a.node);
    EXPECT_NEAR(static_cast<double>(n.X), static_cast<double>(a.x), 1e-12) << a.node;
    EXPECT_NEAR(static_cast<double>(n.Y), static_cast<double>(a.y), 1e-12) << a.node;
    EXPECT_EQ(n.Z, 0.0L);
    EXPECT_NEAR(static_cast<double>(contours->Values->Items(a.node)), 100.0, 1e-12);
  }
  for (int32_t e = 0; e < traced.ElementCount(); ++e) EXPECT_GT(DoubleArea(traced, e), 0) << e;

  // Draw order: by band, by index within a band.
  Ints order = ToVector(*contours->DrawOrder);
  ASSERT_EQ(order.size(), 76u);
  // The strict order also rules out repeats, so the 76 entries name 76 different elements.
  for (size_t i = 1; i < order.size(); ++i) {
    int32_t before = contours->Bands->Items(order[i - 1]), now = contours->Bands->Items(order[i]);
    EXPECT_TRUE(before < now || (before == now && order[i - 1] < order[i])) << i;
  }
}

TEST(Trace, RuleEightCutsThroughTheNodeOnTheLevel) {
  auto mesh = UnitTriangle();
  // Node 1 is on the level, so the cut runs from it to the middle of the opposite edge. Piece {1,
  // 2, 3} has mean 40 / 3, band 1; {1, 3, 0} has 20 / 3, band 0.
  auto contours = Trace(*mesh, {0, 10, 20}, {10});
  const TMesh& traced = *contours->Mesh;
  ASSERT_EQ(traced.NodeCount(), 4);
  TNode p = traced.GetNode(3);
  EXPECT_EQ(p.X, 0.0L);
  EXPECT_EQ(p.Y, 5.0L);
  EXPECT_EQ(contours->Values->Items(3), 10.0L);
  EXPECT_EQ(ElementNodes(traced, 0), (Ints{1, 2, 3}));
  EXPECT_EQ(ElementNodes(traced, 1), (Ints{1, 3, 0}));
  EXPECT_EQ(ToVector(*contours->Bands), (Ints{1, 0}));
  EXPECT_EQ(ToVector(*contours->DrawOrder), (Ints{1, 0}));
}

TEST(Trace, PiecesAreCutAgainAtTheNextLevel) {
  auto mesh = UnitTriangle();
  // Level 10 leaves {2, 3, 4} as element 0, with values 30, 10, 10. Level 20 cuts it again, adding
  // nodes 5 and 6 and elements 3 and 4; elements 1 and 2 reach no higher than 10 and stay.
  auto contours = Trace(*mesh, {0, 0, 30}, {10, 20});
  const TMesh& traced = *contours->Mesh;
  ASSERT_EQ(traced.ElementCount(), 5);
  EXPECT_EQ(ElementNodes(traced, 0), (Ints{2, 5, 6}));
  EXPECT_EQ(ElementNodes(traced, 1), (Ints{3, 0, 4}));
  EXPECT_EQ(ElementNodes(traced, 2), (Ints{0, 1, 4}));
  EXPECT_EQ(ElementNodes(traced, 3), (Ints{5, 3, 6}));
  EXPECT_EQ(ElementNodes(traced, 4), (Ints{3, 4, 6}));
  TNode n3 = traced.GetNode(3), n4 = traced.GetNode(4);
  EXPECT_EQ(n3.X, 0.0L);
  EXPECT_NEAR(static_cast<double>(n3.Y), 10.0 / 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(n4.X), 20.0 / 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(n4.Y), 10.0 / 3, 1e-15);
  EXPECT_EQ(ToVector(*contours->Bands), (Ints{2, 0, 0, 1, 1}));
  EXPECT_EQ(ToVector(*contours->DrawOrder), (Ints{1, 2, 3, 4, 0}));
}

TEST(Trace, NewValuesAreInterpolatedNotSetToTheLevel) {
  // 1/3 of the way from 0 to 0.3 is not exactly the level 0.1.
  auto mesh = UnitTriangle();
  const long double level = 0.1L;
  auto contours = Trace(*mesh, {0, 0, 0.3L}, {level});
  ASSERT_EQ(contours->Values->Count(), 5);
  for (int32_t node : {3, 4}) {
    // s is about 2/3, counted from the corner at 0.3 towards 0. The order of operations matters,
    // since a rearranged formula can round to other bits.
    long double s = (level - 0.3L) / (0.0L - 0.3L);
    EXPECT_TRUE(SameBits(contours->Values->Items(node), (0.0L - 0.3L) * s + 0.3L)) << node;
  }
}

TEST(Trace, ElementsThatDoNotCrossStayWhole) {
  // The tolerance is 1.0E-15 times the largest magnitude among the values, so it equals t for {t,
  // 1, -1}. That first node is then neither on the level nor beyond the tolerance, and no cut is
  // made.
  const long double t = 1.0E-15L;
  struct Case {
    const char* what;
    std::initializer_list<long double> values;
    long double level;
    int32_t band;
  } cases[] = {
      {"touches the level at one node", {10, 20, 30}, 10, 1},
      {"touches from below", {-10, -20, 10}, 10, 0},
      {"two nodes on the level", {10, 10, 30}, 10, 1},
      {"two nodes on the level, one below", {0, 10, 10}, 10, 0},
      {"all three on the level", {10, 10, 10}, 10, 1},
      {"one node exactly t from the level", {t, 1, -1}, 0, 1},
      {"all values 0", {0, 0, 0}, 0, 1},
  };
  auto mesh = UnitTriangle();
  for (const Case& c : cases) {
    auto contours = Trace(*mesh, c.values, {c.level});
    EXPECT_EQ(contours->Mesh->ElementCount(), 1) << c.what;
    EXPECT_EQ(contours->Mesh->NodeCount(), 3) << c.what;
    EXPECT_EQ(ToVector(*contours->Bands), Ints{c.band}) << c.what;
  }
}

TEST(Trace, AllValuesZeroGiveTheTopBandEverywhere) {
  auto mesh = DefaultSquare();
  // The values span no range, so all nine levels are 0, and a mean of 0 is at or above each of
  // them.
  auto contours = CreateContours(*mesh, *MakeList({0, 0, 0, 0, 0}), 9);
  EXPECT_EQ(contours->Mesh->ElementCount(), 4);
  EXPECT_EQ(ToVector(*contours->Bands), (Ints{9, 9, 9, 9}));
  EXPECT_EQ(ToVector(*contours->DrawOrder), (Ints{0, 1, 2, 3}));
}

TEST(Trace, MeanIsTheSumTimesTheNearestThird) {
  // Three values equal to the level whose sum rounds down: the quotient
  // sum / 3 falls below the level, the product sum * third does not.
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The scaled second draw fills bits below those of a double. With only 53 significant bits in
    // v, 3v would be exact in 64 bits and the sum could not round down.
    const long double v = unit(random) + unit(random) * 0x1p-40L;
    const long double sum = v + (v + v);
    if (sum / 3 < v && sum * (1.0L / 3) >= v) {
      auto mesh = UnitTriangle();
      auto contours = Trace(*mesh, {v, v, v}, {v});
      EXPECT_EQ(ToVector(*contours->Bands), Ints{1});
      return;
    }
  }
  // Reached only when no attempt returned, so the test cannot pass without having compared a band.
  FAIL() << "no value where the product and the quotient differ";
}

TEST(Trace, CallersMeshAndValuesStayUnchanged) {
  auto mesh = DefaultSquare();
  auto values = MakeList({0, 0, 0, 0, 1000});
  auto contours = CreateContours(*mesh, *values, 9);
  EXPECT_EQ(mesh->NodeCount(), 5);
  EXPECT_EQ(mesh->ElementCount(), 4);
  EXPECT_EQ(ElementNodes(*mesh, 0), (Ints{0, 1, 4}));
  EXPECT_EQ(ToVector(*values), (std::vector<long double>{0, 0, 0, 0, 1000}));
}

// The cursor hook and the message pump record what they see.
std::vector<platform::TCursor> gCursorsSet;
std::vector<platform::TCursor> gCursorsWhilePumping;
bool gPumpThrows = false;
void RecordCursor(platform::TCursor cursor) { gCursorsSet.push_back(cursor); }
// Notes the cursor before it may throw. The hourglass condition limits the throw to pumping during
// tracing.
void RecordPump() {
  gCursorsWhilePumping.push_back(platform::ScreenCursor());
  if (gPumpThrows && platform::ScreenCursor() == platform::crHourGlass)
    throw std::runtime_error("stopped");
}

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCursorsSet.clear();
    gCursorsWhilePumping.clear();
    gPumpThrows = false;
    previousSetter_ = platform::SetCursorSetter(RecordCursor);
  }
  void TearDown() override {
    platform::SetCursorSetter(previousSetter_);
    platform::SetMessagePump(nullptr);
  }
  platform::CursorSetter previousSetter_ = nullptr;
};

TEST_F(CursorTest, HourglassWhileTracingThenDefault) {
  auto mesh = DefaultSquare();
  auto values = MakeList({0, 0, 0, 0, 1000});
  // Installed after the square is built, so that only pumping caused by CreateContours is
  // recorded.
  platform::SetMessagePump(RecordPump);
  auto contours = CreateContours(*mesh, *values, 9);
  EXPECT_EQ(gCursorsSet,
            (std::vector<platform::TCursor>{platform::crHourGlass, platform::crDefault}));
  ASSERT_FALSE(gCursorsWhilePumping.empty());  // nodes added while tracing
  EXPECT_EQ(gCursorsWhilePumping.back(), platform::crHourGlass);
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
}

TEST_F(CursorTest, DefaultCursorAgainWhenTracingFails) {
  auto mesh = DefaultSquare();
  auto values = MakeList({0, 0, 0, 0, 1000});
  auto levels = MakeList({500});
  auto colors = ComputeColors(1);
  platform::SetMessagePump(RecordPump);
  gPumpThrows = true;
  // Level 500 cuts the elements, so a node is added and the pump throws inside the constructor. No
  // destructor of TContours runs then; the cursor has to come back during unwinding.
  EXPECT_THROW(TContours(*mesh, *values, *levels, *colors), std::runtime_error);
  EXPECT_EQ(gCursorsSet,
            (std::vector<platform::TCursor>{platform::crHourGlass, platform::crDefault}));
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
}

TEST(Trace, ArithmeticBeyondTheFloatRangeRaisesInsteadOfStoringInfinity) {
  // Both max - (-max) along a cut edge and max + max in the corner sum exceed the largest long
  // double.
  const long double big = std::numeric_limits<long double>::max();
  struct Case {
    const char* what;
    std::initializer_list<long double> values;
    long double level;
  } cases[] = {
      {"value difference in a cut", {-big, -big, big}, 0},
      {"sum of the corner values", {big, big, big}, 0},
  };
  auto mesh = UnitTriangle();
  for (const Case& c : cases) {
    try {
      Trace(*mesh, c.values, {c.level});
      ADD_FAILURE() << c.what << ": no error";
    } catch (const platform::FloatError& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow") << c.what;
    }
    EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  }
}

}  // namespace
