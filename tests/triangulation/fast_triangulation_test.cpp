// FastTriangulate against the reference Triangulate: the same rows in the
// same order, and the same failures with the same messages.
#include "triangulation/fast_triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/message_pump.h"
#include "platform/run_progress.h"
#include "triangulation/exact_predicates.h"
#include "triangulation/fast_in_circle.h"

#include "tests/support/point_layouts.h"
#include "triangulation/triangulate.h"

namespace {

using Rows = std::vector<std::array<int32_t, 3>>;

// What a run ends with: its rows, or the type and message of its exception.
struct Outcome {
  Rows rows;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

std::string Failure(const std::exception& e) {
  return std::string(typeid(e).name()) + ": " + e.what();
}

Outcome ReferenceOutcome(const std::vector<TFloatPoint>& points) {
  Outcome outcome;
  try {
    TPointList list;
    for (const TFloatPoint& p : points) list.Add(p);
    const std::unique_ptr<TLongIntTable> table = Triangulate(list);
    for (int32_t r = 0; r < table->RowCount(); ++r)
      outcome.rows.push_back({table->Get(r, 0), table->Get(r, 1), table->Get(r, 2)});
  } catch (const std::exception& e) {
    outcome.error = Failure(e);
  }
  return outcome;
}

Outcome FastOutcome(const std::vector<TFloatPoint>& points,
                    TFastTriangulationReport* report = nullptr, int32_t threads = 1) {
  Outcome outcome;
  try {
    outcome.rows = FastTriangulate(points, report, threads);
  } catch (const std::exception& e) {
    outcome.error = Failure(e);
  }
  return outcome;
}

// The first way two outcomes differ.
::testing::AssertionResult Difference(const Outcome& actual, const Outcome& expected) {
  auto result = ::testing::AssertionFailure();
  if (actual.error != expected.error)
    return result << "error '" << actual.error << "', reference '" << expected.error << "'";
  if (actual.rows.size() != expected.rows.size())
    return result << actual.rows.size() << " rows, reference " << expected.rows.size();
  for (size_t r = 0; r < actual.rows.size(); ++r)
    if (actual.rows[r] != expected.rows[r])
      return result << "row " << r << " is (" << actual.rows[r][0] << ", " << actual.rows[r][1]
                    << ", " << actual.rows[r][2] << "), reference (" << expected.rows[r][0] << ", "
                    << expected.rows[r][1] << ", " << expected.rows[r][2] << ")";
  return result;
}

// On one thread and in rounds on two and three. Also fails when ordinary
// coordinates did not take the locating path all the way: the point
// location's assumptions would have been broken.
::testing::AssertionResult SameAsReference(const std::vector<TFloatPoint>& points) {
  const Outcome expected = ReferenceOutcome(points);
  for (int32_t threads : {1, 2, 3}) {
    TFastTriangulationReport report;
    const Outcome actual = FastOutcome(points, &report, threads);
    if (report.Fallbacks != 0)
      return ::testing::AssertionFailure()
             << report.Fallbacks << " insertions fell back to the scan";
    if (actual != expected) return Difference(actual, expected) << " on " << threads << " threads";
  }
  return ::testing::AssertionSuccess();
}

using Points = std::vector<TFloatPoint>;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
using Random = std::mt19937_64;

// --- Seeded layouts ----------------------------------------------------------

using test_support::Circle;
using test_support::Grid;
using test_support::NearDuplicates;
using test_support::Scaled;
using test_support::SmallIntegers;
using test_support::SortedBy;
using test_support::Uniform;
using test_support::WithRepeats;

// Gaussian blobs of very different spreads.
Points Clustered(Random& random, int n) {
  std::uniform_real_distribution<long double> square(0.0L, 1000.0L);
  std::normal_distribution<long double> offset(0.0L, 1.0L);
  Points centres;
  for (int c = 0; c < 6; ++c) centres.push_back({square(random), square(random)});
  Points points;
  for (int i = 0; i < n; ++i) {
    const TFloatPoint& c = centres[i % centres.size()];
    const long double spread = std::pow(10.0L, static_cast<long double>(i % 4) - 2);
    points.push_back({c.X + spread * offset(random), c.Y + spread * offset(random)});
  }
  return points;
}

struct Layout {
  std::string name;
  std::function<Points(Random&)> make;
};

// --- Tests -------------------------------------------------------------------

TEST(FastTriangulate, WorkedExamplesAndFailuresMatchTheReference) {
  const std::vector<std::vector<TFloatPoint>> cases = {
      {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}},
      {{0, 0}, {10, 0}, {5, 5}, {10, 0}},
      {{72, 97}, {8, 32}, {15, 63}, {97, 57}, {60, 83}},
      {{0, 0}, {3, 7}},
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
      {},
      {{4, 2}},
      {{0, 0}, {0, 5}, {0, 9}},
      {{1, 2}, {4, 2}},
      {{1.0E3000L, 0}, {0, 1.0E3000L}, {1, 1}},
      {{1.0E1300L, 0}, {0, 1.0E1300L}, {1, 1}},
      {{kNaN, 0}, {1, 1}, {2, 0}},
      {{0, 0}, {1, 1}, {2, 0}, {1, kNaN}},
      {{HUGE_VALL, 0}, {1, 1}, {2, 0}},
      {{0, 0}, {1, -HUGE_VALL}, {2, 0}},
      {{1.02E-901L, 0}, {0, 0}, {4.9E-4951L, 0}, {0, 0}, {2.6624E-899L, 2560}},
      {{1, 1}, {1.0E-4000L, 5}, {3, 1.0E-4000L}, {2, 2}, {7.0E-4000L, 6.0E-4000L}},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_TRUE(SameAsReference(cases[i])) << "case " << i;
}

// The awkward layouts of the reference's own tests and more, a few thousand
// points at most (the reference is quadratic).
TEST(FastTriangulate, SeededLayoutsGiveTheReferenceRows) {
  const std::vector<Layout> layouts = {
      {"uniform", [](Random& r) { return Uniform(r, 3000, 1000.0L); }},
      {"clustered", [](Random& r) { return Clustered(r, 2000); }},
      {"near-duplicates 1e-7 apart", [](Random& r) { return NearDuplicates(r, 150, 8); }},
      {"exact repeats", [](Random& r) { return WithRepeats(r, Uniform(r, 600, 10.0L), 300); }},
      {"integer grid, row by row", [](Random& r) { return Grid(r, 40, 1.0L, false); }},
      {"integer grid, shuffled", [](Random& r) { return Grid(r, 40, 1.0L, true); }},
      {"decimal grid 0.1, row by row", [](Random& r) { return Grid(r, 35, 0, false, 3, 7, 10); }},
      {"decimal grid 0.1, shuffled", [](Random& r) { return Grid(r, 35, 0, true, 3, 7, 10); }},
      {"decimal grid 0.01 far out",
       [](Random& r) { return Grid(r, 25, 0, true, 123456, 5e6L, 100); }},
      {"grid with repeats", [](Random& r) { return WithRepeats(r, Grid(r, 20, 1.0L, true), 200); }},
      {"uniform sorted along X",
       [](Random& r) { return SortedBy(Uniform(r, 2000, 1000.0L), true); }},
      {"uniform sorted along Y",
       [](Random& r) { return SortedBy(Uniform(r, 2000, 1000.0L), false); }},
      {"grid sorted along Y", [](Random& r) { return SortedBy(Grid(r, 30, 0.5L, true), false); }},
      {"survey lines along X",
       [](Random& r) { return SortedBy(SmallIntegers(r, 1500, 30), true); }},
      {"circle", [](Random& r) { return Circle(r, 400, 1000.0L, 0, 0); }},
      {"circle of 1500", [](Random& r) { return Circle(r, 1500, 1000.0L, 0, 0); }},
      {"circle far out", [](Random& r) { return Circle(r, 200, 1.0L, 500000, 5000000); }},
      {"small integers", [](Random& r) { return SmallIntegers(r, 1200, 12); }},
  };
  Random random(20240611);
  for (const Layout& layout : layouts)
    EXPECT_TRUE(SameAsReference(layout.make(random))) << layout.name;
}

// The scale sweep of the property test, and beyond: where the centres'
// arithmetic overflows, where the in-circle tests would, and where the
// differences shrink below the normal range.
TEST(FastTriangulate, EveryScaleGivesTheReferenceRowsOrError) {
  const long double offsets[][2] = {{0, 0}, {500000, 5000000}, {-3.0E7L, 1.0E7L}};
  const long double ranges[] = {1.0E-6L, 1.0E-3L, 1.0L, 1000.0L, 1.0E7L};
  Random random(77);
  for (const auto& offset : offsets)
    for (long double range : ranges) {
      EXPECT_TRUE(SameAsReference(Uniform(random, 150, range, offset[0], offset[1])))
          << "range " << static_cast<double>(range) << ", offset "
          << static_cast<double>(offset[0]);
      EXPECT_TRUE(SameAsReference(Scaled(Grid(random, 12, 1.0L, true), range)))
          << "grid, spacing " << static_cast<double>(range);
    }
  const long double scales[] = {0x1p-4100L, 0x1p-3995L, 0x1p-2000L, 0x1p-1010L, 1.0E-300L,
                                1.0E300L,   0x1p1001L,  0x1p2000L,  0x1p3990L,  0x1p4001L,
                                0x1p4095L,  0x1p5000L,  0x1p8000L,  1.0E3000L,  0x1p16381L};
  for (long double scale : scales) {
    for (const Points& points :
         {Uniform(random, 60, 1.0L), Grid(random, 6, 1.0L, true), Circle(random, 20, 1.0L, 2, 3)})
      EXPECT_TRUE(SameAsReference(Scaled(points, scale))) << "scale 2^" << std::ilogb(scale);
    // Huge offsets with a small range: only the centres see the offset.
    EXPECT_TRUE(SameAsReference(Uniform(random, 40, 1.0L, scale, -scale)))
        << "offset 2^" << std::ilogb(scale);
  }
}

// The fast in-circle sign is exact::InCircle's on ties and near-ties: squares
// and their one-ulp neighbours, at small and large offsets, with inexact
// differences.
TEST(FastInCircle, AgreesWithTheExactPredicateOnNearTies) {
  Random random(5);
  std::uniform_int_distribution<int> step(0, 40);
  std::uniform_int_distribution<int> nudge(-1, 1);
  auto near = [&](long double v) {
    const int n = nudge(random);
    return n == 0 ? v : std::nextafter(v, n * HUGE_VALL);
  };
  for (bool doubleFilters : {false, true}) {
    TFastInCircle fast(doubleFilters);
    int disagreements = 0, ties = 0;
    for (long double offset : {0.0L, 0.3L, 123456.7L, 5.0E6L, 1.0E15L})
      for (int trial = 0; trial < 300; ++trial) {
        const long double x = offset + step(random) / 10.0L, y = offset / 3 + step(random) / 10.0L;
        const long double side = (1 + step(random)) / 10.0L;
        const TFloatPoint a{near(x), near(y)}, b{near(x + side), near(y)};
        const TFloatPoint c{near(x + side), near(y + side)}, d{near(x), near(y + side)};
        const int expected = exact::InCircle(a, b, c, d);
        ties += expected == 0;
        disagreements += fast.Sign(a, b, c, d) != expected;
        disagreements += fast.Orient(a, b, d) != exact::Orient2D(a, b, d);
      }
    EXPECT_EQ(disagreements, 0) << doubleFilters;
    EXPECT_GT(ties, 20);
  }
}

// The double pre-filters decide only what they decide right, across the
// whole range they serve (nonzero magnitudes within [2^-170, 2^238)): near
// ties, near lines, points one ulp apart, and huge offsets, where the
// differences are far below the coordinates.
TEST(FastInCircle, DoublePreFiltersAgreeWithTheExactPredicates) {
  Random random(17);
  std::uniform_real_distribution<long double> unit(-1.0L, 1.0L);
  std::uniform_int_distribution<int> ulps(-3, 3);
  auto nudged = [&](long double v) {
    for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) v = std::nextafter(v, n * HUGE_VALL);
    return v;
  };
  TFastInCircle filtered(true);
  int disagreements = 0, decidedNearTies = 0;
  for (long double scale : {0x1p-150L, 1.0E-10L, 1.0L, 1000.0L, 1.0E30L, 0x1p230L})
    for (long double offset : {0.0L, 1.0E7L, 0x1p60L})
      for (int trial = 0; trial < 200; ++trial) {
        // Corners on a circle (or a line), then nudged by a few ulps.
        const long double cx = offset + scale * unit(random), cy = offset + scale * unit(random);
        const long double r = scale * (0.5L + std::fabs(unit(random)));
        auto onCircle = [&](long double angle) {
          return TFloatPoint{nudged(cx + r * std::cos(angle)), nudged(cy + r * std::sin(angle))};
        };
        const long double t = 6.0L * std::fabs(unit(random));
        const TFloatPoint a = onCircle(t), b = onCircle(t + 2), c = onCircle(t + 4),
                          d = onCircle(t + 1);
        const TFloatPoint onLine{nudged((a.X + b.X) / 2), nudged((a.Y + b.Y) / 2)};
        auto served = [](const TFloatPoint& p) {
          for (long double v : {p.X, p.Y})
            if (v != 0.0L && (std::ilogb(v) < -170 || std::ilogb(v) >= 238)) return false;
          return true;
        };
        if (!served(a) || !served(b) || !served(c) || !served(d) || !served(onLine)) continue;
        const int expected = exact::InCircle(a, b, c, d);
        disagreements += filtered.Sign(a, b, c, d) != expected;
        disagreements += filtered.Orient(a, b, onLine) != exact::Orient2D(a, b, onLine);
        disagreements += filtered.Orient(a, b, c) != exact::Orient2D(a, b, c);
        decidedNearTies += expected != 0;
      }
  EXPECT_EQ(disagreements, 0);
  EXPECT_GT(decidedNearTies, 0);
}

// Which path each kind of coordinates takes (see fast_triangulation.h).
TEST(FastTriangulate, CoordinateSizesChooseThePath) {
  struct Case {
    const char* name;
    long double scale;
    bool locating, quietCentres, doubleFilters;
  };
  const Case cases[] = {
      {"ordinary", 1.0L, true, true, true},
      {"beyond the double pre-filters", 0x1p300L, true, true, false},
      {"below the double pre-filters", 0x1p-200L, true, true, false},
      {"centres may overflow", 0x1p1500L, true, false, false},
      {"tiny, still exact", 0x1p-2000L, true, false, false},
      {"in-circle may overflow", 0x1p4001L, false, false, false},
      {"below the normal grid", 0x1p-4000L, false, false, false},
  };
  Random random(3);
  for (const Case& c : cases) {
    TFastTriangulationReport report;
    FastTriangulate(Scaled(Uniform(random, 50, 1.0L, 1, 1), c.scale), &report);
    EXPECT_EQ(report.Locating, c.locating) << c.name;
    EXPECT_EQ(report.QuietCentres, c.quietCentres) << c.name;
    EXPECT_EQ(report.DoubleFilters, c.doubleFilters) << c.name;
    EXPECT_EQ(report.Fallbacks, 0) << c.name;
  }
  TFastTriangulationReport report;
  EXPECT_THROW(FastTriangulate({{1, 1}, {1, 2}}, &report), std::exception) << "flat rectangle";
}

// Beyond the reference's reach: the rows form a sound triangulation, without
// a fallback, and every point is a corner (no repeats among random points).
// So many points are shared out over threads before and after the rounds
// too (the mode, the guide's order, the rows): the same rows on two.
TEST(FastTriangulate, HundredsOfThousandsOfPointsGiveSoundRows) {
  Random random(99);
  for (const Points& points : {Uniform(random, 200000, 1000.0L), Grid(random, 300, 0.1L, true)}) {
    TFastTriangulationReport report;
    const Rows rows = FastTriangulate(points, &report);
    EXPECT_EQ(report.Fallbacks, 0);
    EXPECT_TRUE(FastTriangulate(points, nullptr, 2) == rows);
    std::vector<bool> used(points.size(), false);
    std::vector<uint64_t> edges;  // directed: each at most once
    bool positive = true;
    for (const auto& row : rows) {
      positive &= exact::Orient2D(points[row[0]], points[row[1]], points[row[2]]) > 0;
      for (int k = 0; k < 3; ++k) {
        used[row[k]] = true;
        edges.push_back(uint64_t(row[k]) << 32 | uint32_t(row[(k + 1) % 3]));
      }
    }
    std::sort(edges.begin(), edges.end());
    EXPECT_TRUE(positive);
    EXPECT_TRUE(std::adjacent_find(edges.begin(), edges.end()) == edges.end());
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
    EXPECT_GT(rows.size(), 2 * points.size() - 4000);
  }
}

// Insertion in rounds gives the one thread's rows on layouts of every kind,
// large enough that many holes meet in a round and lose to earlier ones,
// and cocircular points make holes too large to share a round.
TEST(FastTriangulate, RoundsOnAnyThreadsGiveTheOneThreadRows) {
  const std::vector<Layout> layouts = {
      {"uniform", [](Random& r) { return Uniform(r, 60000, 1000.0L); }},
      {"clustered", [](Random& r) { return Clustered(r, 40000); }},
      {"integer grid, shuffled", [](Random& r) { return Grid(r, 200, 1.0L, true); }},
      {"decimal grid far out, shuffled",
       [](Random& r) { return Grid(r, 150, 0, true, 123456, 5e6L, 100); }},
      {"uniform sorted along X",
       [](Random& r) { return SortedBy(Uniform(r, 30000, 1000.0L), true); }},
      {"exact repeats", [](Random& r) { return WithRepeats(r, Uniform(r, 20000, 10.0L), 8000); }},
      {"small integers", [](Random& r) { return SmallIntegers(r, 30000, 60); }},
      {"tiny and far out", [](Random& r) { return Uniform(r, 30000, 1.0E-6L, -3.0E7L, 1.0E7L); }},
      {"circle and its centre, shuffled",
       [](Random& r) {
         Points points = Circle(r, 6000, 1.0L, 500000, 5000000);
         std::shuffle(points.begin(), points.end(), r);
         return points;
       }},
      {"circle in order", [](Random& r) { return Circle(r, 3000, 1.0L, 500000, 5000000); }},
  };
  Random random(42);
  int64_t retries = 0, alone = 0, oneByOne = 0;
  for (const Layout& layout : layouts) {
    const Points points = layout.make(random);
    TFastTriangulationReport one;
    const Outcome expected = FastOutcome(points, &one, 1);
    for (int32_t threads : {2, 3}) {
      TFastTriangulationReport report;
      const Outcome actual = FastOutcome(points, &report, threads);
      EXPECT_TRUE(actual == expected ? ::testing::AssertionSuccess() : Difference(actual, expected))
          << layout.name << " on " << threads << " threads";
      EXPECT_GT(report.Rounds, 0) << layout.name;
      retries += report.Retries;
      alone += report.Alone;
      oneByOne += report.OneByOne;
    }
  }
  EXPECT_GT(retries, 0);
  EXPECT_GT(alone, 0);
  EXPECT_GT(oneByOne, 0);  // sorted input
}

struct TStop {};
int gPumpCalls = 0;
std::thread::id gPumpThread;
bool gPumpOffThread = false;

// A run stopped from the message pump unwinds; the next run is unaffected.
TEST(FastTriangulate, PumpKeepsTheWindowAliveAndCanStopTheRun) {
  Random random(11);
  const Points points = Uniform(random, 5000, 10.0L);
  const Rows rows = FastTriangulate(points);
  const platform::MessagePump previous = platform::SetMessagePump([] {
    if (++gPumpCalls == 3) throw TStop{};
  });
  gPumpCalls = 0;
  EXPECT_THROW(FastTriangulate(points), TStop);
  EXPECT_EQ(gPumpCalls, 3);
  gPumpCalls = 10;
  EXPECT_EQ(FastTriangulate(points), rows);
  EXPECT_GE(gPumpCalls, 10 + 4);  // about once per 1024 points

  // In rounds on two threads the pump runs on the calling thread alone, and
  // a stop between rounds unwinds the team.
  const Points many = Uniform(random, 60000, 10.0L);
  const Rows manyRows = FastTriangulate(many);
  platform::SetMessagePump([] {
    gPumpOffThread |= std::this_thread::get_id() != gPumpThread;
    if (++gPumpCalls == 100) throw TStop{};
  });
  gPumpThread = std::this_thread::get_id();
  gPumpCalls = 0;
  EXPECT_THROW(FastTriangulate(many, nullptr, 2), TStop);
  gPumpCalls = 200;
  EXPECT_EQ(FastTriangulate(many, nullptr, 2), manyRows);
  EXPECT_FALSE(gPumpOffThread);
  platform::SetMessagePump(previous);
  FastTriangulate(points);  // the progress of the first run's size again

  const platform::RunProgress progress = platform::CurrentProgress();
  EXPECT_EQ(progress.Stage, platform::RunStage::Triangulating);
  EXPECT_EQ(progress.Done, 5000);
  EXPECT_EQ(progress.Total, 5000);
}

}  // namespace
