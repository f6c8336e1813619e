// Whole runs with blanking, on an L-shaped survey (a 10 x 10 square of points
// one unit apart with its upper right quarter unsurveyed, so that only the
// triangle at the gap's corner has edges of 1.5 units or less): long triangles
// leave the gap empty, a boundary with a lake cuts the lake out, filling the
// hull covers the hull exactly, and both engines still write the same mesh
// export byte for byte and paint the same picture pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/files/mesh_export.h"
#include "app/plot/fast_build_mesh.h"
#include "app/plot/plot_driver.h"
#include "contours/boundary_cut.h"
#include "contours/fast_contours.h"
#include "platform/processor_count.h"
#include "render/map_overlay.h"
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

namespace {

void ExpectSameLines(const TMapLines& a, const TMapLines& b) {
  ASSERT_TRUE(a.Lines && b.Lines);
  EXPECT_FALSE(a.Lines->empty());
  ASSERT_EQ(a.Lines->size(), b.Lines->size());
  for (size_t i = 0; i < a.Lines->size(); ++i) {
    const TContourLine &p = (*a.Lines)[i], &q = (*b.Lines)[i];
    EXPECT_EQ(p.Level, q.Level);
    EXPECT_EQ(p.Closed, q.Closed);
    ASSERT_EQ(p.Nodes.size(), q.Nodes.size());
    for (size_t k = 0; k < p.Nodes.size(); ++k) {
      EXPECT_EQ(a.Map->Nodes[p.Nodes[k]].X, b.Map->Nodes[q.Nodes[k]].X);
      EXPECT_EQ(a.Map->Nodes[p.Nodes[k]].Y, b.Map->Nodes[q.Nodes[k]].Y);
    }
  }
}

}  // namespace

// Lines clipped beside the cut (for the command line) are the lines clipped
// later from the whole map kept for them (for the window), as the overlay
// over the cut map draws them, on either engine.
TEST(BlankingRun, LinesMadeWithTheRunAreTheLinesKeptForLater) {
  TMapStyle style;
  style.Lines = true;
  for (const int32_t threads : {1, 2})
    for (const TEngine engine : {TEngine::Fast, TEngine::Reference}) {
      SCOPED_TRACE(std::string(engine == TEngine::Fast ? "fast" : "reference") + " on " +
                   std::to_string(threads) + " threads");
      platform::SetRunThreads(threads);
      TBlanking later;
      later.Boundary = WithLake();
      TBlanking now = later;
      now.Lines = TBlanking::TLines::MakeWithRun;
      const TPlotRun kept = Blanked(later, engine);
      const TPlotRun made = Blanked(now, engine);
      ASSERT_TRUE(kept.LineSource.Whole);
      EXPECT_FALSE(made.LineSource.Whole);
      EXPECT_TRUE(MeshJson(made) == MeshJson(kept));
      ExpectSameLines(MapLines(made.Map, made.LineSource), MapLines(kept.Map, kept.LineSource));
      auto overlay = [&](const TPlotRun& run) {
        TMapOverlay base;
        base.LineSource = run.LineSource;
        const TMapOverlay done = CompleteOverlay(base, *run.Map, style, {});
        return TMapLines{done.LineMap ? done.LineMap : run.Map, done.Lines};
      };
      ExpectSameLines(overlay(made), overlay(kept));
    }
  platform::SetRunThreads(platform::ProcessorCount());
}

// Rows a boundary cuts away are not traced, and the cut map is what cutting
// the map of every row gives: the same elements in the same order, corner
// for corner and band for band, only fewer nodes. On seeded scattered
// points with a wavy boundary and a lake, and with the boundary beyond the
// data.
TEST(BlankingRun, RowsCutAwayLeaveTheCutMapAsItWas) {
  std::mt19937 random(4242);
  std::uniform_real_distribution<double> at(0, 100);
  std::vector<TFloatPoint> points;
  std::vector<long double> values;
  for (int i = 0; i < 4000; ++i) {
    const long double x = at(random), y = at(random);
    points.push_back({x, y});
    values.push_back(std::sin(x / 9) * 40 + y);
  }
  TRing wavy, lake;
  for (int k = 0; k < 300; ++k) {
    const long double angle = 2 * 3.14159265358979L * k / 300;
    const long double r = 35 + 6 * std::sin(7 * angle);
    wavy.push_back({50 + r * std::cos(angle), 50 + r * std::sin(angle)});
    lake.push_back({55 + 8 * std::cos(-angle), 45 + 8 * std::sin(-angle)});
  }
  const std::vector<TBoundary> boundaries = {{{wavy, {lake}}},
                                             {{{{150, 150}, {160, 150}, {160, 160}}, {}}}};
  for (const TBoundary& boundary : boundaries) {
    TBlanking blanking;
    blanking.Boundary = std::make_shared<const TBoundary>(boundary);
    const TPlotRun run = PlotPoints(points, values, "9", kPlotSize, kKeySize, {}, blanking);
    TFastBuiltMesh whole = FastBuildMesh(points, values, {});
    const TContourMap all =
        CutMapToBoundary(FastCreateContours(*whole.Mesh, whole.Values, 9, 1), boundary);
    // Values tracing may overflow on: every row is traced, so the run fails as it did.
    std::vector<long double> huge = values;
    huge[0] = std::numeric_limits<long double>::max();
    EXPECT_TRUE(RowsCutAway(points, huge, whole.Triangles, blanking).empty());
    EXPECT_FALSE(RowsCutAway(points, values, whole.Triangles, blanking).empty());
    const TContourMap& cut = *run.Map;
    EXPECT_EQ(run.Triangles, whole.Triangles);      // the run's rows keep them
    EXPECT_LT(cut.Nodes.size(), all.Nodes.size());  // fewer traced
    ASSERT_EQ(cut.Elements.size(), all.Elements.size());
    EXPECT_EQ(cut.Bands, all.Bands);
    EXPECT_EQ(cut.DrawOrder, all.DrawOrder);
    for (size_t e = 0; e < cut.Elements.size(); ++e)
      for (int k = 0; k < 3; ++k) {
        const int32_t p = cut.Elements[e][k], q = all.Elements[e][k];
        ASSERT_EQ(cut.Nodes[p].X, all.Nodes[q].X) << e;
        ASSERT_EQ(cut.Nodes[p].Y, all.Nodes[q].Y) << e;
        ASSERT_EQ(cut.Values[p], all.Values[q]) << e;
      }
  }
}
