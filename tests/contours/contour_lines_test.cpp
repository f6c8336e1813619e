#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "contour_fixtures.h"
#include "contours/contour_lines.h"
#include "contours/contour_map.h"
#include "contours/contours.h"

using namespace contour_fixtures;

namespace {

TContourMap Traced(const TMesh& mesh, const std::vector<long double>& values,
                   const std::vector<long double>& levels) {
  auto colors = ComputeColors(static_cast<int32_t>(levels.size()));
  TContours contours(mesh, *MakeList(values), *MakeList(levels), *colors);
  return ToContourMap(contours);
}

long double Distance(const TNode& a, const TNode& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

long double Length(const TContourMap& map, const TContourLine& line) {
  long double length = 0;
  for (size_t i = 1; i < line.Nodes.size(); ++i)
    length += Distance(map.Nodes[line.Nodes[i - 1]], map.Nodes[line.Nodes[i]]);
  if (line.Closed) length += Distance(map.Nodes[line.Nodes.back()], map.Nodes[line.Nodes[0]]);
  return length;
}

// The band boundary of level k worked out another way: every edge of an
// element above k that some element at or below k has too, its ends compared
// by distance, not by node number.
long double BoundaryLength(const TContourMap& map, int32_t k) {
  struct Edge {
    TNode a, b;
  };
  const auto& n = map.Nodes;
  std::vector<Edge> below;  // by the X of their first end
  for (size_t f = 0; f < map.Elements.size(); ++f)
    if (map.Bands[f] <= k)
      for (int32_t j = 0; j < 3; ++j)
        below.push_back({n[map.Elements[f][j]], n[map.Elements[f][(j + 1) % 3]]});
  std::sort(below.begin(), below.end(), [](const Edge& p, const Edge& q) { return p.a.X < q.a.X; });
  long double length = 0;
  for (size_t e = 0; e < map.Elements.size(); ++e) {
    if (map.Bands[e] <= k) continue;
    for (int32_t i = 0; i < 3; ++i) {
      const TNode& a = n[map.Elements[e][i]];
      const TNode& b = n[map.Elements[e][(i + 1) % 3]];
      auto it = std::lower_bound(below.begin(), below.end(), b.X - 1e-12L,
                                 [](const Edge& p, long double x) { return p.a.X < x; });
      for (; it != below.end() && it->a.X <= b.X + 1e-12L; ++it)
        if (Distance(it->a, b) < 1e-12L && Distance(it->b, a) < 1e-12L) {
          length += Distance(a, b);
          break;
        }
    }
  }
  return length;
}

// Four triangles around a saddle at the origin on the level: x^2 - y^2 at
// the centre and the four nodes on the axes.
std::unique_ptr<TMesh> SaddleFan() {
  return MakeMesh({{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}},
                  {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
}

struct LineCase {
  std::string name;
  std::unique_ptr<TMesh> (*mesh)();
  std::vector<long double> values;
  std::vector<long double> levels;
  std::vector<int32_t> ringsPerLevel, openPerLevel;
  std::vector<long double> lengthPerLevel;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

std::vector<long double> GridValues(int32_t n, long double (*f)(long double, long double)) {
  std::vector<long double> values;
  const long double step = 10.0L / (n - 1);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) values.push_back(f(i * step, j * step));
  return values;
}

std::vector<LineCase> LineCases() {
  auto ramp = [](long double x, long double) { return x; };
  auto saddle = [](long double x, long double y) { return (x - 5) * (y - 5); };
  return {
      // A peak: one closed square per level, of side 100 (1 - L / 1000).
      {"Peak",
       DefaultSquare,
       {0, 0, 0, 0, 1000},
       {100, 500, 900},
       {1, 1, 1},
       {0, 0, 0},
       {360, 200, 40}},
      // A ramp crossing through the middle of the elements: open, hull to hull.
      {"Ramp", [] { return GridMesh(4); }, GridValues(4, ramp), {4, 7.5}, {0, 0}, {1, 1}, {10, 10}},
      // A level exactly on a column of nodes: the line runs along element edges.
      {"NodesOnLevel", [] { return GridMesh(3); }, GridValues(3, ramp), {5}, {0}, {1}, {10}},
      // A saddle exactly on the level: two lines meet at the centre node.
      {"Saddle", SaddleFan, {0, 1, -1, 1, -1}, {0}, {0}, {2}, {2 * std::sqrt(2.0L)}},
      // Elements flat on the level lie in the band above it.
      {"FlatOnLevel",
       [] { return GridMesh(3); },
       GridValues(3, saddle),
       {0},
       {0},
       {2},
       {10 * std::sqrt(2.0L)}},
      // The saddle's level just off the centre: two curves that do not meet.
      {"NearSaddle",
       [] { return GridMesh(5); },
       GridValues(5, saddle),
       {0.5L, -0.5L},
       {0, 0},
       {2, 2},
       {}},
  };
}

class ContourLines : public testing::TestWithParam<LineCase> {};

TEST_P(ContourLines, AreTheJoinedBandBoundaries) {
  const LineCase& c = GetParam();
  auto mesh = c.mesh();
  std::vector<long double> levels = c.levels;
  std::sort(levels.begin(), levels.end());
  const TContourMap map = Traced(*mesh, c.values, levels);
  const std::vector<TContourLine> lines = TraceContourLines(map);

  std::vector<int32_t> rings(levels.size()), open(levels.size());
  std::vector<long double> length(levels.size());
  for (const TContourLine& line : lines) {
    (line.Closed ? rings : open).at(line.Level)++;
    length.at(line.Level) += Length(map, line);
    ASSERT_GE(line.Nodes.size(), line.Closed ? 3u : 2u);
    // No vertex twice: the lines here cross no node more than once.
    EXPECT_EQ(std::set<int32_t>(line.Nodes.begin(), line.Nodes.end()).size(), line.Nodes.size());
    for (int32_t node : line.Nodes)
      EXPECT_NEAR(static_cast<double>(map.Values[node]), static_cast<double>(levels[line.Level]),
                  1e-12);
  }
  EXPECT_EQ(rings, c.ringsPerLevel);
  EXPECT_EQ(open, c.openPerLevel);
  for (size_t k = 0; k < levels.size(); ++k) {
    EXPECT_NEAR(static_cast<double>(length[k]),
                static_cast<double>(BoundaryLength(map, static_cast<int32_t>(k))), 1e-9)
        << k;
    if (!c.lengthPerLevel.empty()) {
      EXPECT_NEAR(static_cast<double>(length[k]), static_cast<double>(c.lengthPerLevel[k]), 1e-9)
          << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, ContourLines, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<LineCase>& param) {
                           return param.param.name;
                         });

TEST(ContourLines, KeepTheHigherBandOnTheirLeft) {
  auto mesh = GridMesh(3);
  const TContourMap map =
      Traced(*mesh, GridValues(3, [](long double x, long double) { return x; }), {5});
  const std::vector<TContourLine> lines = TraceContourLines(map);
  ASSERT_EQ(lines.size(), 1u);
  // Values rise with X, so the line runs down the column X = 5.
  std::vector<long double> ys;
  for (int32_t node : lines[0].Nodes) {
    EXPECT_EQ(map.Nodes[node].X, 5.0L);
    ys.push_back(map.Nodes[node].Y);
  }
  EXPECT_EQ(ys, (std::vector<long double>{10, 5, 0}));
}

TEST(ContourLines, SaddleLinesTurnAtTheCentreWithoutCrossing) {
  auto mesh = SaddleFan();
  const TContourMap map = Traced(*mesh, {0, 1, -1, 1, -1}, {0});
  const std::vector<TContourLine> lines = TraceContourLines(map);
  ASSERT_EQ(lines.size(), 2u);
  for (const TContourLine& line : lines) {
    ASSERT_EQ(line.Nodes.size(), 3u);
    const TNode& centre = map.Nodes[line.Nodes[1]];
    EXPECT_EQ(centre.X, 0.0L);
    EXPECT_EQ(centre.Y, 0.0L);
    // Each line bounds one of the sectors above: it turns a right angle at
    // the centre, around the positive or the negative X axis.
    const TNode& a = map.Nodes[line.Nodes[0]];
    const TNode& b = map.Nodes[line.Nodes[2]];
    EXPECT_EQ(a.X * b.X + a.Y * b.Y, 0.0L);
    EXPECT_EQ(a.X, b.X);
  }
}

// Random fields with many levels: every line is closed or ends on the edge of
// the square (a missed join would leave an end inside), and the lines add up
// to the band boundaries.
TEST(ContourLines, RandomFieldsLeaveNoGaps) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> value(-100, 100);
  for (int32_t run = 0; run < 6; ++run) {
    const int32_t n = 7 + run;
    auto mesh = GridMesh(n);
    std::vector<long double> values;
    for (int32_t i = 0; i < n * n; ++i) values.push_back(value(random));
    std::vector<long double> levels;
    for (int32_t k = -4; k <= 4; ++k) levels.push_back(k * 19.5L + 0.25L * run);
    const TContourMap map = Traced(*mesh, values, levels);
    const std::vector<TContourLine> lines = TraceContourLines(map);
    std::vector<long double> length(levels.size());
    for (const TContourLine& line : lines) {
      length[line.Level] += Length(map, line);
      for (size_t i = 1; i < line.Nodes.size(); ++i) EXPECT_NE(line.Nodes[i - 1], line.Nodes[i]);
      if (line.Closed) continue;
      for (int32_t end : {line.Nodes.front(), line.Nodes.back()}) {
        const TNode& p = map.Nodes[end];
        EXPECT_TRUE(p.X == 0 || p.Y == 0 || std::fabs(p.X - 10) < 1e-12L ||
                    std::fabs(p.Y - 10) < 1e-12L)
            << "run " << run << " level " << line.Level << " ends at " << double(p.X) << ", "
            << double(p.Y);
      }
    }
    for (size_t k = 0; k < levels.size(); ++k)
      EXPECT_NEAR(static_cast<double>(length[k]),
                  static_cast<double>(BoundaryLength(map, static_cast<int32_t>(k))), 1e-9)
          << "run " << run << " level " << k;
  }
}

TEST(ContourLines, JoinOnlyNodesThatCoincide) {
  const long double x = 3.0L;
  const std::vector<TNode> nodes = {
      {x, 1, 0}, {std::nextafter(x, 4.0L), 1, 0}, {x, 1 + 1e-9L, 0}, {x, 1, 0}, {0, 0, 0}};
  EXPECT_EQ(JoinCoincidentNodes(nodes), (std::vector<int32_t>{0, 0, 2, 0, 4}));
  EXPECT_EQ(JoinCoincidentNodes({{0, 0, 0}, {0, 0, 0}}), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(TraceContourLines(TContourMap{}).empty());
}

}  // namespace

namespace {

// A value exactly the tolerance from the level keeps an element whole while
// its neighbour is cut: the band boundary then runs along part of the whole
// element's edge, which the neighbour splits and it does not.
TEST(ContourLines, FollowAnEdgeOneSideSplitsAndTheOtherDoesNot) {
  auto mesh = MakeMesh({{0, 0}, {10, 0}, {5, 5}, {5, -5}}, {{0, 1, 2}, {1, 0, 3}});
  auto colors = ComputeColors(1);
  TContours contours(*mesh, *MakeList({0, 10, 5.5L, 10}), *MakeList({5}), *colors, 0.5L);
  const TContourMap map = ToContourMap(contours);
  const std::vector<TContourLine> lines = TraceContourLines(map);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].Closed);
  // From the corner at the origin along the shared edge to the crossing at
  // (5, 0), the whole element above on the left, then across the cut one.
  ASSERT_EQ(lines[0].Nodes.size(), 3u);
  const TNode& start = map.Nodes[lines[0].Nodes.front()];
  EXPECT_EQ(start.X, 0.0L);
  EXPECT_EQ(start.Y, 0.0L);
  EXPECT_NEAR(static_cast<double>(map.Nodes[lines[0].Nodes[1]].X), 5.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(Length(map, lines[0])), 5 + 2.5 * std::sqrt(2.0), 1e-12);
}

}  // namespace

namespace {

// Values on the levels, within the tolerance of them and well off them,
// where the shortcut past edges well inside a band must not drop an edge of
// a line: the lines still add up to the band boundaries and end only on the
// square's edge.
TEST(ContourLines, ValuesNearTheLevelsLoseNoEdge) {
  std::mt19937_64 random(5);
  const std::vector<long double> levels = {-10, 0, 10, 20};
  // 1e-15 of the largest value: the level tolerance.
  const long double t = 1.0E-15L * 30;
  const std::vector<long double> offsets = {0, t / 2, -t / 2, 0.5L, -0.5L, 4, -4};
  for (int32_t run = 0; run < 8; ++run) {
    const int32_t n = 8 + run;
    auto mesh = GridMesh(n);
    std::vector<long double> values;
    for (int32_t i = 0; i < n * n; ++i)
      values.push_back(levels[random() % levels.size()] + offsets[random() % offsets.size()]);
    values[0] = 30;  // the largest magnitude, as t assumes
    const TContourMap map = Traced(*mesh, values, levels);
    std::vector<long double> length(levels.size());
    for (const TContourLine& line : TraceContourLines(map)) {
      length[line.Level] += Length(map, line);
      if (line.Closed) continue;
      for (int32_t end : {line.Nodes.front(), line.Nodes.back()}) {
        const TNode& p = map.Nodes[end];
        EXPECT_TRUE(p.X == 0 || p.Y == 0 || std::fabs(p.X - 10) < 1e-12L ||
                    std::fabs(p.Y - 10) < 1e-12L)
            << "run " << run << " level " << line.Level;
      }
    }
    for (size_t k = 0; k < levels.size(); ++k)
      EXPECT_NEAR(static_cast<double>(length[k]),
                  static_cast<double>(BoundaryLength(map, static_cast<int32_t>(k))), 1e-9)
          << "run " << run << " level " << k;
  }
}

}  // namespace
