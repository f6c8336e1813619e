// The fast engine against the reference, whole runs: on seeded data sets of
// many layouts, value scales and level counts, both engines must write the
// same mesh export, byte for byte, and paint the same pictures, pixel for
// pixel, or fail with the same message.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/files/mesh_export.h"
#include "app/plot/column_titles.h"
#include "app/plot/grid_cells.h"
#include "app/plot/plot_driver.h"
#include "render/picture_sizes.h"
#include "tests/support/point_layouts.h"

namespace {

constexpr TPlotSize kPlotSize{kDefaultPlotWidth, kDefaultPlotHeight};
constexpr TPlotSize kKeySize{kKeyWidth, kKeyHeight};

struct TPoint3 {
  long double x, y, value;
};

// The grid of the command line: titles, then one point per row, every
// number written with 21 significant digits (read back exactly).
TStringCells GridOf(const std::vector<TPoint3>& points) {
  TStringCells grid(3, static_cast<int32_t>(points.size()) + 1, 0, 1);
  for (int32_t col = 0; col < kDataColumns; ++col) grid.SetCells(col, 0, kColumnTitles[col]);
  auto text = [](long double v) {
    // Room enough: the longest text is a sign, 21 digits, a point and an exponent such as e-4932,
    // 29 characters. to_chars writes no closing zero, so the string is cut at result.ptr.
    char digits[48];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 21);
    return std::string(digits, result.ptr);
  };
  for (size_t i = 0; i < points.size(); ++i) {
    const auto row = static_cast<int32_t>(i) + 1;
    grid.SetCells(0, row, text(points[i].x));
    grid.SetCells(1, row, text(points[i].y));
    grid.SetCells(2, row, text(points[i].value));
  }
  return grid;
}

// What one engine gave, in a form that two runs can be compared in. When the run throws, json
// stays empty and the pictures null, and two null QImages compare equal, so such runs can differ
// in their message alone.
struct TOutcome {
  std::string error;  // empty: the run succeeded
  std::string json;
  QImage plot, key;
};

// Turns an exception into text so that a failure can be compared like a result. The pictures are
// kept as QImage since the run itself ends with the try block.
TOutcome RunEngine(const TGridCells& grid, const std::string& count, TEngine engine,
                   const TBandChoice& bands = {}) {
  TOutcome outcome;
  try {
    TPlotRun run = PlotContours(grid, count, kPlotSize, kKeySize, engine, bands);
    outcome.json = MeshJson(run);
    outcome.plot = run.PlotBitmap->Image();
    outcome.key = run.KeyBitmap->Image();
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  return outcome;
}

void ExpectSameRun(const std::string& name, const TGridCells& grid, const std::string& count,
                   const TBandChoice& bands = {}) {
  SCOPED_TRACE(name + ", count '" + count + "'");
  const TOutcome ref = RunEngine(grid, count, TEngine::Reference, bands);
  const TOutcome fast = RunEngine(grid, count, TEngine::Fast, bands);
  EXPECT_EQ(fast.error, ref.error);
  EXPECT_TRUE(fast.json == ref.json) << "the mesh exports differ";
  EXPECT_TRUE(fast.plot == ref.plot) << "the plots differ";
  EXPECT_TRUE(fast.key == ref.key) << "the keys differ";
}

using TRandom = std::mt19937_64;

long double Unit(TRandom& random) {
  return std::uniform_real_distribution<long double>(0.0L, 1.0L)(random);
}

// Values: a smooth surface over the points' box, with scale and offset.
std::vector<TPoint3> WithSmoothValues(std::vector<TPoint3> points, long double scale,
                                      long double offset) {
  // Needs at least one point and a box with some width and height: an empty set has no points[0],
  // and a zero side divides by zero below.
  long double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const TPoint3& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  for (TPoint3& p : points) {
    const long double u = (p.x - minX) / (maxX - minX), w = (p.y - minY) / (maxY - minY);
    // On the left edge u is 0 and the value is exactly the offset; with scale 100 and offset 0,
    // the lower right corner has 100 * (sin 5 + 1), about 4.1.
    p.value = offset + scale * (std::sin(5 * u) * std::cos(3 * w) + u);
  }
  return points;
}

// Points with value 0, for WithSmoothValues to fill in.
std::vector<TPoint3> Unvalued(const test_support::Points& points) {
  std::vector<TPoint3> unvalued;
  for (const TFloatPoint& p : points) unvalued.push_back({p.X, p.Y, 0});
  return unvalued;
}

// n points uniform in a square of side range with its lower left corner at (x0, x0).
std::vector<TPoint3> Uniform(TRandom& random, int n, long double range, long double x0) {
  return Unvalued(test_support::Uniform(random, n, range, x0, x0));
}

std::vector<TPoint3> Clustered(TRandom& random, int n) {
  std::normal_distribution<long double> spread(0.0L, 3.0L);
  std::vector<TPoint3> points;
  // Centres cycle through 4 X and 3 Y places, which makes 12 clusters: point 5 falls around (40,
  // 100). Braces evaluate from left to right, so X is drawn before Y and the seed gives the same
  // points.
  for (int i = 0; i < n; ++i)
    points.push_back({(i % 4) * 40 + spread(random), (i % 3) * 50 + spread(random), 0});
  return points;
}

std::vector<TPoint3> NearDuplicates(TRandom& random, int n) {
  std::vector<TPoint3> points = Uniform(random, n / 2, 1.0L, 0.0L);
  // half is fixed before the loop, as points grows inside it. Each partner lies 1e-7 to the right
  // and, by i % 3, 1e-7 below, level or 1e-7 above: with n = 200, 100 points get 100 partners.
  for (int i = 0, half = static_cast<int>(points.size()); i < half; ++i)
    points.push_back({points[i].x + 1.0E-7L, points[i].y + (i % 3 - 1) * 1.0E-7L, 0});
  std::shuffle(points.begin(), points.end(), random);
  return points;
}

// A side x side grid of (origin + i) / divisor with values that tie with the
// levels: whole multiples of a step.
std::vector<TPoint3> TiedGrid(TRandom& random, int side, long double origin, long double divisor) {
  // With origin 250 and divisor 100 the 14 columns run from 2.50 to 2.63, of which only 2.50 is
  // exact in binary, and row 3, column 4 gets 12 % 10 / 100 = 0.02. A square cell can be split
  // along either diagonal, so both engines must settle such ties the same way.
  std::vector<TPoint3> points;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col)
      points.push_back({(origin + col) / divisor, (origin + row) / divisor,
                        static_cast<long double>((row * col) % 10) / divisor});
  std::shuffle(points.begin(), points.end(), random);
  return points;
}

// Uniform points sorted along X or Y.
std::vector<TPoint3> SortedUniform(TRandom& random, int n, long double range, bool alongX) {
  return Unvalued(test_support::SortedBy(test_support::Uniform(random, n, range), alongX));
}

struct TSet {
  std::string name;
  std::vector<TPoint3> points;
};

void ExpectSameRuns(const std::vector<TSet>& sets) {
  for (const TSet& set : sets) {
    const TStringCells grid = GridOf(set.points);
    for (const char* count : {"1", "2", "9", "17"}) ExpectSameRun(set.name, grid, count);
  }
}

TEST(EngineDifferential, UniformPoints) {
  TRandom random(4242);
  ExpectSameRuns(
      {{"uniform", WithSmoothValues(Uniform(random, 1000, 1000.0L, 0.0L), 100.0L, 0.0L)}});
}

TEST(EngineDifferential, AwkwardLayouts) {
  // A fixed seed repeats the same data in each run. The sets draw from one generator in the order
  // listed, so a random set added in front changes the random ones after it.
  TRandom random(4243);
  ExpectSameRuns({
      {"clustered", WithSmoothValues(Clustered(random, 250), 3.0L, -7.0L)},
      {"near duplicates", WithSmoothValues(NearDuplicates(random, 200), 1.0L, 0.0L)},
      {"integer grid", TiedGrid(random, 16, 0, 1)},
      {"decimal grid", TiedGrid(random, 14, 250, 100)},
      {"sorted along X", WithSmoothValues(SortedUniform(random, 250, 50.0L, true), 1.0L, 0.0L)},
      {"sorted along Y", WithSmoothValues(SortedUniform(random, 250, 50.0L, false), 1.0L, 0.0L)},
  });
}

TEST(EngineDifferential, ScalesAndOffsets) {
  TRandom random(4244);
  std::vector<TSet> sets;
  for (long double scale : {1.0E-6L, 1.0E-2L, 1.0E3L, 1.0E7L}) {
    const std::string s = std::to_string(static_cast<double>(scale));
    sets.push_back(
        {"scale " + s, WithSmoothValues(Uniform(random, 120, scale, 0.0L), scale, 0.0L)});
    // The hardest case is scale 1e-6 at 1e7: with a 64-bit mantissa neighbouring numbers there lie
    // about 9.1e-13 apart, leaving roughly a million places across the square.
    sets.push_back({"offset 1e7, scale " + s,
                    WithSmoothValues(Uniform(random, 120, scale, 1.0E7L), scale, 1.0E7L)});
  }
  ExpectSameRuns(sets);
}

TEST(EngineDifferential, NoisyValues) {
  TRandom random(4245);
  std::vector<TPoint3> noisy = Uniform(random, 300, 100.0L, 0.0L);
  // Drawn after all the positions and unrelated to them, unlike the smooth surface: neighbouring
  // points can differ by nearly the whole range.
  for (TPoint3& p : noisy) p.value = Unit(random);
  ExpectSameRuns({{"noise", noisy}});
}

// A data file's points go to the fast engine without grid cells.
TEST(EngineDifferential, PointsWithoutAGridGiveTheSameRun) {
  TRandom random(4246);
  const std::vector<TPoint3> set = WithSmoothValues(Uniform(random, 300, 10.0L, 0.0L), 5.0L, 1.0L);
  auto points = [](const std::vector<TPoint3>& rows) {
    std::vector<TFloatPoint> xy;
    for (const TPoint3& p : rows) xy.push_back({p.x, p.y});
    return xy;
  };
  auto values = [](const std::vector<TPoint3>& rows) {
    std::vector<long double> v;
    for (const TPoint3& p : rows) v.push_back(p.value);
    return v;
  };
  for (const char* count : {"9", "abc"}) {
    SCOPED_TRACE(count);
    const TOutcome ref = RunEngine(GridOf(set), count, TEngine::Reference);
    TOutcome fast;
    try {
      TPlotRun run = PlotPoints(points(set), values(set), count, kPlotSize, kKeySize);
      fast.json = MeshJson(run);
      fast.plot = run.PlotBitmap->Image();
      fast.key = run.KeyBitmap->Image();
    } catch (const std::exception& e) {
      fast.error = e.what();
    }
    EXPECT_EQ(fast.error, ref.error);
    EXPECT_TRUE(fast.json == ref.json && fast.plot == ref.plot && fast.key == ref.key);
  }
  std::string emptyError;
  try {
    PlotPoints({}, {}, "9", kPlotSize, kKeySize);
  } catch (const std::exception& e) {
    emptyError = e.what();
  }
  // No points at all must read to the user like a grid of 100 rows with nothing typed in.
  EXPECT_EQ(emptyError, RunEngine(TStringCells(3, 100, 0, 1), "9", TEngine::Reference).error);
}

TLevelRule Rule(TLevelRuleKind kind) {
  TLevelRule rule;
  rule.Kind = kind;
  return rule;
}

TBandChoice Interval(const char* step, const char* base, TColormap colormap = TColormap::Classic) {
  TLevelRule rule = Rule(TLevelRuleKind::Interval);
  // Step and base go through the parsers, so text forms such as 12.5 and -1E4 are covered as well.
  // The closing false leaves the colours unreversed.
  rule.Step = ParseLevelStep(step);
  rule.Base = ParseDecimal(base);
  return {rule, colormap, false};
}

// Chosen levels and colours: both engines trace the same given levels, and
// fail alike where a rule gives none.
TEST(EngineDifferential, ChosenLevelsAndColours) {
  TRandom random(4247);
  const TStringCells grid =
      GridOf(WithSmoothValues(Uniform(random, 400, 1000.0L, 0.0L), 300.0L, -150.0L));
  TLevelRule nice = Rule(TLevelRuleKind::Nice);
  nice.Count = 12;
  TLevelRule list = Rule(TLevelRuleKind::List);
  // The surface stays between about -359 and 436. Its leftmost point has u = 0 and so the value
  // -150 exactly, which makes the first level pass through a node.
  list.List = {-150.0L, -0.5L, 0.0L, 0.25L, 77.0L, 200.0L};
  const TLevelRule range = ParseLevelRange("-400:400");
  // From -1E4 in steps of 37.5 the levels near zero are -25, 12.5 and 50, not multiples of 37.5.
  // The bases 1000 and -1E4 lie outside the data, so steps are counted from afar.
  const struct {
    const char* name;
    TBandChoice bands;
  } cases[] = {
      {"every 50", Interval("50", "0")},
      {"every 12.5 from 1000", Interval("12.5", "1000", TColormap::Terrain)},
      {"every 37.5 from -1e4", Interval("37.5", "-1E4", TColormap::Viridis)},
      {"a step beyond the data", Interval("1E5", "0")},
      {"nice", {nice, TColormap::Cividis, true}},
      {"list", {list, TColormap::RdBu, false}},
      {"range", {range, TColormap::Magma, false}},
      {"even levels, grey", {TLevelRule{}, TColormap::Grey, false}},
      {"even levels, classic reversed", {TLevelRule{}, TColormap::Classic, true}},
  };
  // The count is passed although the bands bring their own rule; 0 and abc show whether both
  // engines treat it alike beside each choice.
  for (const auto& c : cases)
    for (const char* count : {"9", "0", "abc"}) ExpectSameRun(c.name, grid, count, c.bands);
}

// The levels the default run computes, given as a list on the classic ramp,
// trace the very same map.
TEST(EngineDifferential, GivenLevelsTraceAsTheDefaultRun) {
  TRandom random(4248);
  const TStringCells grid = GridOf(WithSmoothValues(Uniform(random, 300, 10.0L, 0.0L), 5.0L, 1.0L));
  for (const TEngine engine : {TEngine::Reference, TEngine::Fast}) {
    const TPlotRun plain = PlotContours(grid, "9", kPlotSize, kKeySize, engine);
    TBandChoice given;
    given.Levels.Kind = TLevelRuleKind::List;
    // The levels are taken unrounded from the map; a rounded one could shift a contour and change
    // the export.
    given.Levels.List = plain.Map->Levels;
    const TPlotRun chosen = PlotContours(grid, "9", kPlotSize, kKeySize, engine, given);
    EXPECT_TRUE(MeshJson(chosen) == MeshJson(plain));
    EXPECT_TRUE(chosen.PlotBitmap->Image() == plain.PlotBitmap->Image());
  }
}

TEST(EngineDifferential, FailingRunsFailAlike) {
  const std::vector<TPoint3> square = {
      {0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, 1000}};
  // 3e9 is beyond a 32-bit int and 1e500 beyond a double, though within an 80-bit long double; the
  // rest are zero, negative, fractional or no number.
  for (const char* count : {"0", "-2", "3e9", "abc", "", "0.5", "1e500"})
    ExpectSameRun("default points", GridOf(square), count);
  ExpectSameRun("collinear", GridOf({{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}), "9");
  ExpectSameRun("one X", GridOf({{5, 0, 1}, {5, 1, 2}, {5, 3, 3}}), "9");
  ExpectSameRun("one point", GridOf({{1, 2, 3}}), "9");
  ExpectSameRun("two points", GridOf({{0, 0, 1}, {3, 7, 2}}), "9");
  // The largest 80-bit long double is about 1.19e4932, so each coordinate fits but the width of
  // the data, 2e4932, overflows.
  ExpectSameRun("coordinates overflow", GridOf({{-1.0E4932L, 0, 1}, {1.0E4932L, 1, 2}, {0, 5, 3}}),
                "9");
  ExpectSameRun("values overflow", GridOf({{0, 0, -1.0E4932L}, {1, 0, 1.0E4932L}, {0, 1, 0}}), "9");
  // The range, 1.1e4932, still fits, but the sum of the two largest values, 2.1e4932, does not.
  ExpectSameRun("values at the float maximum",
                GridOf({{0, 0, 1.1E4932L}, {1, 0, 1.0E4932L}, {0, 1, 0}, {1, 1, 5.0E4931L}}), "3");

  TStringCells badCell = GridOf(square);
  // Two faults at once, a bad Y in the third point and a bad count: the engines must report the
  // same one.
  badCell.SetCells(1, 3, "1,5");
  ExpectSameRun("bad cell", badCell, "abc");
  TStringCells emptyValue = GridOf(square);
  emptyValue.SetCells(2, 4, "");
  ExpectSameRun("empty value cell", emptyValue, "9");
  ExpectSameRun("empty grid", TStringCells(3, 100, 0, 1), "9");
  TStringCells narrow(3, 4, 0, 1);
  narrow.SetCells(0, 1, "1");
  narrow.SetCells(1, 1, "2");
  // The first data row lacks a value and the second has a bad X, so the engines must agree on
  // which is reported; the 3 set afterwards leaves the missing value.
  narrow.SetCells(0, 2, "x");
  ExpectSameRun("two columns and a bad cell", narrow, "9");
  narrow.SetCells(0, 2, "3");
  ExpectSameRun("two columns", narrow, "9");
}

}  // namespace
