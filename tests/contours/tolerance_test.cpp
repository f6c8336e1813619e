// Tracing at every value scale: the level tolerance follows the magnitude of
// the values, so tiny values are cut and large ones are not cut into slivers,
// while ordinary data are traced exactly as with a fixed tolerance of 1e-15.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "contour_fixtures.h"
#include "contours/contours.h"
#include "contours/level_tolerance.h"

using namespace contour_fixtures;

namespace {

constexpr long double kFixedTolerance = 1.0E-15L;

std::unique_ptr<TContours> TraceFixed(const TMesh& mesh, const TExtendedList& values,
                                      int32_t count) {
  auto levels = ComputeLevels(values, count);
  auto colors = ComputeColors(count);
  return std::make_unique<TContours>(mesh, values, *levels, *colors, kFixedTolerance);
}

std::vector<int32_t> ElementsPerBand(const TContours& contours) {
  std::vector<int32_t> perBand(contours.LevelCount() + 1);
  for (int32_t e = 0; e < contours.Bands->Count(); ++e) ++perBand.at(contours.Bands->Items(e));
  return perBand;
}

TEST(LevelTolerance, IsOneEMinusFifteenOfTheLargestMagnitude) {
  EXPECT_EQ(LevelTolerance(*MakeList({0.5L, -1, 0.25L})), 1.0E-15L);
  EXPECT_EQ(LevelTolerance(*MakeList({0, 0, 0, 0, 1000})), 1.0E-15L * 1000);
  EXPECT_EQ(LevelTolerance(*MakeList({0, -2.5E20L})), 1.0E-15L * 2.5E20L);
  EXPECT_EQ(LevelTolerance(*MakeList({0, 0})), 0.0L);
  // A NaN is passed over wherever it stands, as std::fmax passes it over.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(LevelTolerance(*MakeList({nan, -3, 2})), 1.0E-15L * 3);
  EXPECT_EQ(LevelTolerance(*MakeList({-3, nan, 2})), 1.0E-15L * 3);
  EXPECT_EQ(LevelTolerance(*MakeList({nan})), 0.0L);
}

TEST(LevelTolerance, TinyValuesAreCutLikeOrdinaryOnes) {
  // With a fixed 1e-15 every value lies on every level: no contour at all.
  auto mesh = DefaultSquare();
  auto tiny = MakeList({0, 0, 0, 0, 1.0E-15L});
  auto fixed = TraceFixed(*mesh, *tiny, 9);
  EXPECT_EQ(fixed->Mesh->ElementCount(), 4);

  auto contours = CreateContours(*mesh, *tiny, 9);
  EXPECT_EQ(contours->Mesh->ElementCount(), 76);
  EXPECT_EQ(ElementsPerBand(*contours), (std::vector<int32_t>{8, 8, 8, 8, 8, 8, 8, 8, 8, 4}));
}

TEST(LevelTolerance, LargeValuesAreNotCutIntoSlivers) {
  // With a fixed 1e-15 the new nodes miss the level by more than it, and the
  // pieces are cut again into flat and flipped slivers (9 elements).
  auto mesh = UnitTriangle();
  auto large = MakeList({500000, 0, 0});
  EXPECT_EQ(TraceFixed(*mesh, *large, 2)->Mesh->ElementCount(), 9);

  auto contours = CreateContours(*mesh, *large, 2);
  ASSERT_EQ(contours->Mesh->ElementCount(), 5);
  for (int32_t e = 0; e < 5; ++e) EXPECT_GT(DoubleArea(*contours->Mesh, e), 0) << e;
  EXPECT_EQ(ToVector(*contours->Bands), (std::vector<int32_t>{2, 0, 0, 1, 1}));
}

TEST(LevelTolerance, WorkedExamplesAreTracedAsWithAFixedTolerance) {
  struct Case {
    const char* what;
    std::unique_ptr<TMesh> mesh;
    std::vector<long double> values, levels;
  };
  Case cases[] = {
      {"default square",
       DefaultSquare(),
       {0, 0, 0, 0, 1000},
       {100, 200, 300, 400, 500, 600, 700, 800, 900}},
      {"cut through a node", UnitTriangle(), {0, 10, 20}, {10}},
      {"two levels", UnitTriangle(), {0, 0, 30}, {10, 20}},
      {"a node exactly t away", UnitTriangle(), {kFixedTolerance, 1, -1}, {0}},
  };
  for (const Case& c : cases) {
    auto values = MakeList(c.values);
    auto levels = MakeList(c.levels);
    auto colors = ComputeColors(levels->Count());
    TContours scaled(*c.mesh, *values, *levels, *colors);
    TContours fixed(*c.mesh, *values, *levels, *colors, kFixedTolerance);
    EXPECT_TRUE(SameTrace(scaled, fixed)) << c.what;
  }
}

// Random values on a small grid, optionally rounded to whole numbers so that
// values fall exactly on levels.
std::unique_ptr<TExtendedList> RandomValues(std::mt19937_64& random, int32_t count,
                                            long double scale, long double offset, bool whole) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto values = std::make_unique<TExtendedList>();
  for (int32_t i = 0; i < count; ++i) {
    long double v = static_cast<long double>(unit(random)) * 10;
    if (whole) v = std::nearbyint(v);
    values->Add((v + offset) * scale);
  }
  return values;
}

TEST(LevelTolerance, OrdinaryDataAreTracedAsWithAFixedTolerance) {
  std::mt19937_64 random(4);
  auto mesh = GridMesh(8);
  int32_t cut = 0;
  for (int round = 0; round < 16; ++round) {
    const bool whole = round % 2 == 0;
    const long double scale = round % 4 < 2 ? 100 : 1;  // values 0..1000 or 0..10
    auto values = RandomValues(random, mesh->NodeCount(), scale, round % 8 < 4 ? 0 : -5, whole);
    for (int32_t count : {1, 9, round < 8 ? 3 : 19}) {
      auto scaled = CreateContours(*mesh, *values, count);
      auto fixed = TraceFixed(*mesh, *values, count);
      EXPECT_TRUE(SameTrace(*scaled, *fixed)) << "round " << round << ", " << count << " levels";
      cut += scaled->Mesh->ElementCount() > mesh->ElementCount();
    }
  }
  EXPECT_EQ(cut, 48);
}

// After tracing at any scale: no element straddles a level by more than the
// tolerance, every element keeps its counter-clockwise turn with a positive
// area, every added node lies on the level it was made for (so no piece was
// cut twice at one level), and bands follow the element means.
void CheckTrace(const TContours& contours, int32_t originalNodes, const std::string& what) {
  const TMesh& mesh = *contours.Mesh;
  ASSERT_EQ(contours.Values->Count(), mesh.NodeCount()) << what;
  ASSERT_EQ(contours.Bands->Count(), mesh.ElementCount()) << what;
  ASSERT_EQ(contours.DrawOrder->Count(), mesh.ElementCount()) << what;

  long double magnitude = 0;
  for (int32_t i = 0; i < originalNodes; ++i)
    magnitude = std::max(magnitude, std::fabs(contours.Values->Items(i)));
  const long double t = 1.0E-15L * magnitude;

  std::vector<long double> levels = ToVector(*contours.Levels);
  for (int32_t i = originalNodes; i < mesh.NodeCount(); ++i) {
    const long double v = contours.Values->Items(i);
    bool onALevel = std::any_of(levels.begin(), levels.end(),
                                [&](long double level) { return std::fabs(v - level) < t; });
    ASSERT_TRUE(onALevel) << what << ": node " << i << " lies on no level";
  }
  for (int32_t e = 0; e < mesh.ElementCount(); ++e) {
    ASSERT_GT(DoubleArea(mesh, e), 0) << what << ": element " << e;
    long double lo = contours.Values->Items(mesh.ElementNode(e, 0)), hi = lo, sum = 0;
    for (int32_t k = 0; k < 3; ++k) {
      long double v = contours.Values->Items(mesh.ElementNode(e, k));
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum = v + sum;
    }
    for (long double level : levels)
      ASSERT_FALSE(lo < level - t && hi > level + t)
          << what << ": element " << e << " crosses a level";
    const long double mean = sum * (1.0L / 3);
    const auto band =
        std::count_if(levels.begin(), levels.end(), [&](long double l) { return l <= mean; });
    ASSERT_EQ(contours.Bands->Items(e), band) << what << ": element " << e;
  }
}

TEST(LevelTolerance, TracingHoldsUpAtEveryScale) {
  std::mt19937_64 random(7);
  auto mesh = GridMesh(6);
  for (int exponent = -30; exponent <= 30; ++exponent) {
    const long double scale = std::pow(10.0L, exponent);
    for (long double offset : {0.0L, -5.0L, 1.0E6L}) {
      auto values = RandomValues(random, mesh->NodeCount(), scale, offset, exponent % 2 == 0);
      auto contours = CreateContours(*mesh, *values, 9);
      const std::string what = "scale 1e" + std::to_string(exponent) + ", offset " +
                               std::to_string(static_cast<double>(offset));
      CheckTrace(*contours, mesh->NodeCount(), what);
      EXPECT_GT(contours->Mesh->ElementCount(), 2 * mesh->ElementCount()) << what << ": hardly cut";
    }
    // Variations of 10^exponent on a fixed offset: those below the tolerance
    // (1e-15 of the offset) count as flat, the others are cut.
    auto values = RandomValues(random, mesh->NodeCount(), 1, 0, false);
    for (int32_t i = 0; i < values->Count(); ++i) values->Put(i, 1.0E6L + values->Items(i) * scale);
    auto contours = CreateContours(*mesh, *values, 9);
    const std::string what = "1e6 + variations of 1e" + std::to_string(exponent);
    CheckTrace(*contours, mesh->NodeCount(), what);
    if (exponent >= -7) {
      EXPECT_GT(contours->Mesh->ElementCount(), 2 * mesh->ElementCount()) << what << ": hardly cut";
    }
  }
}

}  // namespace
