#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "contours/blanking.h"
#include "contours/boundary_lines.h"

namespace {

TRing Square(long double x0, long double y0, long double x1, long double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// An L: the square [0, 10]^2 without its top right quarter.
TRing LShape() { return {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}; }

long double Area(const TRing& ring) {
  long double area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const TPlanePoint& p = ring[i];
    const TPlanePoint& q = ring[(i + 1) % ring.size()];
    area += p.X * q.Y - q.X * p.Y;
  }
  return std::fabs(area) / 2;
}

struct InsideCase {
  std::string name;
  TBoundary boundary;
  long double x, y;
  bool inside;
};

void PrintTo(const InsideCase& c, std::ostream* out) { *out << c.name; }

class InsideBoundaryTest : public testing::TestWithParam<InsideCase> {};

TEST_P(InsideBoundaryTest, FollowsTheRings) {
  const InsideCase& c = GetParam();
  EXPECT_EQ(InsideBoundary(c.boundary, c.x, c.y), c.inside);
}

const TBoundary kLake = {{Square(0, 0, 10, 10), {Square(2, 2, 4, 4)}}};
const TBoundary kTwoFields = {{Square(0, 0, 1, 1), {}}, {Square(5, 5, 6, 6), {}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, InsideBoundaryTest,
    testing::Values(InsideCase{"LLeg", {{LShape(), {}}}, 2, 8, true},
                    InsideCase{"LFoot", {{LShape(), {}}}, 8, 2, true},
                    InsideCase{"LGap", {{LShape(), {}}}, 8, 8, false},
                    InsideCase{"LBeyond", {{LShape(), {}}}, 11, 2, false},
                    InsideCase{"Shore", kLake, 1, 1, true}, InsideCase{"Lake", kLake, 3, 3, false},
                    InsideCase{"FirstField", kTwoFields, 0.5L, 0.5L, true},
                    InsideCase{"SecondField", kTwoFields, 5.5L, 5.5L, true},
                    InsideCase{"BetweenFields", kTwoFields, 3, 3, false},
                    InsideCase{"LevelWithAVertex", {{LShape(), {}}}, -1, 5, false}),
    [](const testing::TestParamInfo<InsideCase>& param) { return param.param.name; });

struct ProblemCase {
  std::string name;
  TBoundary boundary;
  std::string problem;
};

void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

class BoundaryProblemTest : public testing::TestWithParam<ProblemCase> {};

TEST_P(BoundaryProblemTest, NamesWhatIsWrong) {
  EXPECT_EQ(BoundaryProblem(GetParam().boundary), GetParam().problem);
}

const long double kNaN = std::numeric_limits<long double>::quiet_NaN();
const long double kInfinity = std::numeric_limits<long double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundaryProblemTest,
    testing::Values(
        ProblemCase{"Square", {{Square(0, 0, 1, 1), {}}}, ""},
        ProblemCase{"ClosedByRepeat", {{{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {}}}, ""},
        ProblemCase{"LWithLake", {{LShape(), {Square(1, 1, 2, 2)}}}, ""},
        ProblemCase{"TwoFields", kTwoFields, ""},
        ProblemCase{"Nothing", {}, "The boundary has no polygon"},
        ProblemCase{"TwoPoints",
                    {{{{0, 0}, {1, 0}, {0, 0}}, {}}},
                    "The boundary's ring 1 of polygon 1 has fewer than 3 points that are not "
                    "on one line"},
        ProblemCase{"OnOneLine",
                    {{Square(0, 0, 1, 1), {{{0, 0}, {1, 1}, {2, 2}}}}},
                    "The boundary's ring 2 of polygon 1 has fewer than 3 points that are not "
                    "on one line"},
        ProblemCase{"BowTie",
                    {{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {}}},
                    "The boundary's ring 1 of polygon 1 crosses itself near (1, 1)"},
        ProblemCase{"FoldsBack",
                    {{{{0, 0}, {4, 0}, {4, 4}, {4, 2}}, {}}},
                    "The boundary's ring 1 of polygon 1 crosses itself near (4, 2)"},
        ProblemCase{"HoleAcrossTheShore",
                    {{Square(0, 0, 4, 4), {Square(3, 1, 5, 2)}}},
                    "The boundary's ring 1 of polygon 1 and ring 2 of polygon 1 cross near "
                    "(4, 1)"},
        ProblemCase{"FieldsOverlap",
                    {{Square(0, 0, 4, 4), {}}, {Square(3, 3, 6, 6), {}}},
                    "The boundary's ring 1 of polygon 1 and ring 1 of polygon 2 cross near "
                    "(3, 4)"},
        ProblemCase{"HoleOutside",
                    {{Square(0, 0, 4, 4), {Square(5, 5, 6, 6)}}},
                    "The boundary's ring 2 of polygon 1 is a hole outside its outer ring"},
        ProblemCase{"NotANumber",
                    {{{{0, 0}, {kNaN, 0}, {1, 1}}, {}}},
                    "The boundary's ring 1 of polygon 1 has a point that is not a number"}),
    [](const testing::TestParamInfo<ProblemCase>& param) { return param.param.name; });

TEST(Blanking, LongTrianglesHaveAnEdgeBeyondTheLength) {
  const std::vector<TNode> nodes = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3, 1, 0}};
  const std::vector<std::array<int32_t, 3>> triangles = {{0, 1, 2}, {0, 1, 3}};
  EXPECT_EQ(TrianglesLongerThan(nodes, triangles, 5), (std::vector<bool>{false, false}));
  EXPECT_EQ(TrianglesLongerThan(nodes, triangles, 4.99L), (std::vector<bool>{true, false}));
  EXPECT_EQ(TrianglesLongerThan(nodes, triangles, 3), (std::vector<bool>{true, true}));
}

// The length test takes a shortcut through the squared length: it must say
// what hypot says, at the ties (a length a few ulps either side) and at
// scales where the squares leave the normal range.
TEST(Blanking, LongTrianglesAgreeWithHypotAtTiesAndExtremeScales) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (const int scale : {0, -30, 40, -4000, 4000, -8200, 8200}) {
    for (int round = 0; round < 400; ++round) {
      const long double dx = std::ldexp(static_cast<long double>(unit(random)), scale);
      const long double dy = std::ldexp(static_cast<long double>(unit(random)), scale);
      const std::vector<TNode> nodes = {{0, 0, 0}, {dx, 0, 0}, {dx, dy, 0}};
      const std::vector<std::array<int32_t, 3>> triangle = {{0, 1, 2}};
      // The longest edge, as hypot gives it; lengths a few ulps round it.
      long double length = 0;
      for (int k = 0; k < 3; ++k) {
        const TNode& a = nodes[triangle[0][k]];
        const TNode& b = nodes[triangle[0][(k + 1) % 3]];
        length = std::max(length, std::hypot(b.X - a.X, b.Y - a.Y));
      }
      if (!(length > 0) || !std::isfinite(length)) continue;
      long double limit = length;
      for (int step = 0; step < 3; ++step) limit = std::nextafter(limit, 0.0L);
      for (int step = 0; step < 7; ++step, limit = std::nextafter(limit, kInfinity))
        EXPECT_EQ(TrianglesLongerThan(nodes, triangle, limit)[0], length > limit)
            << "scale 2^" << scale << ", dx " << dx << ", dy " << dy << ", limit " << limit;
    }
  }
}

// Many triangles are judged in ranges on threads, each triangle as alone.
TEST(Blanking, LongTrianglesOnThreadsAreTheOneThreadAnswer) {
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> at(0, 100);
  std::vector<TNode> nodes;
  for (int i = 0; i < 30000; ++i) nodes.push_back({at(random), at(random), 0});
  std::uniform_int_distribution<int32_t> node(0, 29999);
  std::vector<std::array<int32_t, 3>> triangles(300000);
  for (auto& t : triangles) t = {node(random), node(random), node(random)};
  const std::vector<bool> one = TrianglesLongerThan(nodes, triangles, 60, 1);
  EXPECT_GT(std::count(one.begin(), one.end(), true), 1000);
  EXPECT_GT(std::count(one.begin(), one.end(), false), 1000);
  for (const int32_t threads : {2, 3})
    EXPECT_EQ(TrianglesLongerThan(nodes, triangles, 60, threads), one);
}

const TRing kPiece = {{0, 0}, {10, 0}, {0, 10}};  // counter-clockwise

TEST(Blanking, APieceInsideStaysWholeAndOneOutsideGoes) {
  const std::vector<TRing> whole = ClipToBoundary({{Square(-1, -1, 11, 11), {}}}, kPiece);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(Area(whole[0]), 50.0L);
  using Points = std::set<std::pair<long double, long double>>;
  Points corners;
  for (const TPlanePoint& p : whole[0]) corners.insert({p.X, p.Y});
  EXPECT_EQ(corners, (Points{{0, 0}, {10, 0}, {0, 10}}));
  // A boundary away from the data, beside it and around it without touching.
  EXPECT_TRUE(ClipToBoundary({{Square(20, 20, 30, 30), {}}}, kPiece).empty());
  EXPECT_TRUE(ClipToBoundary({{Square(6, 6, 9, 9), {}}}, kPiece).empty());
}

TEST(Blanking, ABoundaryThroughAPieceCutsItAlongTheBoundary) {
  // The square [-5, 5]^2 keeps the corner [0, 5]^2 of the triangle.
  std::vector<TRing> part = ClipToBoundary({{Square(-5, -5, 5, 5), {}}}, kPiece);
  ASSERT_EQ(part.size(), 1u);
  EXPECT_EQ(Area(part[0]), 25.0L);
  // The L's gap (x > 5, y > 5) misses the triangle: all of it is kept.
  part = ClipToBoundary({{LShape(), {}}}, kPiece);
  ASSERT_EQ(part.size(), 1u);
  EXPECT_EQ(Area(part[0]), 50.0L);
  // The L around a bigger piece keeps exactly the L.
  part = ClipToBoundary({{LShape(), {}}}, {{-1, -1}, {30, -1}, {-1, 30}});
  ASSERT_EQ(part.size(), 1u);
  EXPECT_EQ(Area(part[0]), 75.0L);
}

TEST(Blanking, ALakeInsideAPieceIsCutOut) {
  const std::vector<TRing> rings = ClipToBoundary(kLake, kPiece);
  ASSERT_EQ(rings.size(), 2u);
  // Filled with the even-odd rule: the piece less the lake.
  EXPECT_EQ(Area(rings[0]) - Area(rings[1]), 50.0L - 4.0L);
  // A lake across the piece's edge takes its part of the piece only.
  const std::vector<TRing> shore =
      ClipToBoundary({{Square(-10, -10, 20, 20), {Square(-1, 2, 1, 4)}}}, kPiece);
  ASSERT_EQ(shore.size(), 2u);
  EXPECT_EQ(Area(shore[0]) - Area(shore[1]), 50.0L - 2.0L);
}

TEST(Blanking, PiecesSharingAnEdgeCutItAtTheSamePoints) {
  const TRing other = {{10, 0}, {10, 10}, {0, 10}};
  const TBoundary skew = {{{{-1.3L, 3.3L}, {13.7L, 2.1L}, {2.7L, 13.9L}}, {}}};
  // Both pieces' points on their shared edge x + y = 10, bit for bit.
  auto onSharedEdge = [&](const TRing& piece) {
    std::set<std::pair<long double, long double>> points;
    for (const TRing& ring : ClipToBoundary(skew, piece))
      for (const TPlanePoint& p : ring)
        if (std::fabs(p.X + p.Y - 10) < 1e-12L) points.insert({p.X, p.Y});
    return points;
  };
  const auto first = onSharedEdge(kPiece);
  EXPECT_EQ(first.size(), 2u);  // where the ring crosses it; its ends lie outside
  EXPECT_EQ(first, onSharedEdge(other));
}

TEST(Blanking, LinesAreCutWhereTheyLeaveTheBoundary) {
  // A line across the lake keeps the two stretches on the shore.
  const auto across = ClipLineToBoundary(kLake, {{1, 3}, {3, 3}, {5, 3}}, false);
  ASSERT_EQ(across.size(), 2u);
  EXPECT_EQ(across[0], (std::vector<TPlanePoint>{{1, 3}, {2, 3}}));
  EXPECT_EQ(across[1], (std::vector<TPlanePoint>{{4, 3}, {5, 3}}));
  // A line leaving the L through its gap.
  const auto gap = ClipLineToBoundary({{LShape(), {}}}, {{2, 8}, {8, 8}, {8, 2}}, false);
  ASSERT_EQ(gap.size(), 2u);
  EXPECT_EQ(gap[0], (std::vector<TPlanePoint>{{2, 8}, {5, 8}}));
  EXPECT_EQ(gap[1], (std::vector<TPlanePoint>{{8, 5}, {8, 2}}));
  // A ring round the lake stays one ring; one outside the data goes.
  const auto round = ClipLineToBoundary(kLake, Square(1, 1, 5, 5), true);
  ASSERT_EQ(round.size(), 1u);
  EXPECT_EQ(round[0].size(), 5u);
  EXPECT_TRUE(ClipLineToBoundary(kLake, Square(20, 20, 30, 30), true).empty());
  // A ring crossing the shore: one open part, on through the ring's first point.
  const auto shore = ClipLineToBoundary(kLake, Square(8, 8, 12, 12), true);
  ASSERT_EQ(shore.size(), 1u);
  EXPECT_EQ(shore[0], (std::vector<TPlanePoint>{{8, 10}, {8, 8}, {10, 8}}));
}

}  // namespace
