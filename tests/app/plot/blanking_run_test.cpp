// Whole runs with blanking, on an L-shaped survey (a 10 x 10 square of points
// one unit apart with its upper right quarter unsurveyed, so that only the
// triangle at the gap's corner has edges of 1.5 units or less): long triangles
// leave the gap empty, a boundary with a lake cuts the lake out, filling the
// hull covers the hull exactly, and both engines still write the same mesh
// export byte for byte and paint the same picture pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/files/mesh_export.h"
#include "app/plot/plot_driver.h"
#include "render/picture_sizes.h"
#include "tests/support/grid_rows.h"

namespace {

constexpr TPlotSize kPlotSize{kDefaultPlotWidth, kDefaultPlotHeight};
constexpr TPlotSize kKeySize{kKeyWidth, kKeyHeight};

bool InGap(long double x, long double y) { return x > 5 && y > 5; }
// Beyond the one triangle (5, 5), (6, 5), (5, 6) at the gap's corner.
bool DeepInGap(long double x, long double y) { return InGap(x, y) && x + y > 11; }

TStringCells LShapedSurvey() {
  test_support::Rows rows = {{"X", "Y", "Value"}};
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 10; ++x)
      if (!InGap(x, y))
        rows.push_back({std::to_string(x), std::to_string(y), std::to_string(x * x - 3 * y)});
  return test_support::Grid(rows, 3, static_cast<int32_t>(rows.size()) + 1);
}

std::shared_ptr<const TBoundary> WithLake() {
  const TRing outer = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}};
  const TRing lake = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
  return std::make_shared<const TBoundary>(TBoundary{{outer, {lake}}});
}

long double MapArea(const TContourMap& map) {
  long double area = 0;
  for (const auto& e : map.Elements) {
    const TNode &a = map.Nodes[e[0]], &b = map.Nodes[e[1]], &c = map.Nodes[e[2]];
    area += ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X)) / 2;
  }
  return area;
}

std::vector<std::array<long double, 2>> Centroids(const TContourMap& map) {
  std::vector<std::array<long double, 2>> centroids;
  for (const auto& e : map.Elements) {
    long double x = 0, y = 0;
    for (const int32_t n : e) {
      x += map.Nodes[n].X / 3;
      y += map.Nodes[n].Y / 3;
    }
    centroids.push_back({x, y});
  }
  return centroids;
}

TPlotRun Blanked(const TBlanking& blanking, TEngine engine = TEngine::Fast) {
  return PlotContours(LShapedSurvey(), "9", kPlotSize, kKeySize, engine, {}, blanking);
}

TEST(BlankingRun, LongTrianglesLeaveTheGapEmpty) {
  // Without blanking, triangles span the corner of the gap.
  bool spans = false;
  for (const auto& [x, y] : Centroids(*Blanked({}).Map)) spans = spans || DeepInGap(x, y);
  EXPECT_TRUE(spans);

  TBlanking blanking;
  blanking.LongerThan = 1.5L;
  const TPlotRun run = Blanked(blanking);
  for (const auto& [x, y] : Centroids(*run.Map)) EXPECT_FALSE(DeepInGap(x, y)) << x << ", " << y;
  EXPECT_NEAR(static_cast<double>(MapArea(*run.Map)), 75.5, 75.5e-12);
}

TEST(BlankingRun, ABoundaryCutsTheLakeOut) {
  TBlanking blanking;
  blanking.LongerThan = 1.5L;
  blanking.Boundary = WithLake();
  const TPlotRun run = Blanked(blanking);
  const std::vector<std::array<long double, 2>> centroids = Centroids(*run.Map);
  for (size_t e = 0; e < centroids.size(); ++e) {
    const auto [x, y] = centroids[e];
    std::string corners;
    for (const int32_t n : run.Map->Elements[e])
      corners += " (" + std::to_string(static_cast<double>(run.Map->Nodes[n].X)) + ", " +
                 std::to_string(static_cast<double>(run.Map->Nodes[n].Y)) + ")";
    EXPECT_FALSE(x > 2 && x < 4 && y > 2 && y < 4) << corners;
  }
  EXPECT_NEAR(static_cast<double>(MapArea(*run.Map)), 71.5, 71.5e-12);
}

TEST(BlankingRun, FillingTheHullCoversIt) {
  TBlanking blanking;
  blanking.FillHull = true;
  // The hull: the square with the gap's far corner cut off along (10, 5)-(5, 10).
  EXPECT_NEAR(static_cast<double>(MapArea(*Blanked(blanking).Map)), 87.5, 87.5e-12);
}

TEST(BlankingRun, NoBlankingIsTheClassicRun) {
  const TPlotRun classic = PlotContours(LShapedSurvey(), "9", kPlotSize, kKeySize);
  const TPlotRun unblanked = Blanked({});
  EXPECT_EQ(MeshJson(unblanked), MeshJson(classic));
  EXPECT_TRUE(unblanked.PlotBitmap->Image() == classic.PlotBitmap->Image());
}

TEST(BlankingRun, BothEnginesAgreeBitForBit) {
  struct TCase {
    std::string Name;
    TBlanking Blanking;
  };
  std::vector<TCase> cases(5);
  cases[0].Name = "longer_than";
  cases[0].Blanking.LongerThan = 1.5L;
  cases[1].Name = "fill_hull";
  cases[1].Blanking.FillHull = true;
  cases[2].Name = "boundary";
  cases[2].Blanking.Boundary = WithLake();
  cases[3].Name = "all_three";
  cases[3].Blanking = {2.5L, true, WithLake()};
  cases[4].Name = "boundary_outside";
  cases[4].Blanking.Boundary =
      std::make_shared<const TBoundary>(TBoundary{{{{20, 20}, {30, 20}, {30, 30}}, {}}});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPlotRun fast = Blanked(c.Blanking, TEngine::Fast);
    const TPlotRun reference = Blanked(c.Blanking, TEngine::Reference);
    EXPECT_TRUE(MeshJson(fast) == MeshJson(reference)) << "the mesh exports differ";
    EXPECT_TRUE(fast.PlotBitmap->Image() == reference.PlotBitmap->Image()) << "the plots differ";
    EXPECT_TRUE(fast.KeyBitmap->Image() == reference.KeyBitmap->Image()) << "the keys differ";
  }
}

}  // namespace
