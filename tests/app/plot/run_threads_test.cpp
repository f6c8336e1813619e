// The fast engine's run on 1, 2 and 3 threads (platform::SetRunThreads):
// on seeded layouts the same traced map, bit for bit, the same mesh export,
// byte for byte, and the same pictures, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/files/mesh_export.h"
#include "app/plot/plot_driver.h"
#include "platform/processor_count.h"
#include "render/picture_sizes.h"
#include "tests/support/point_layouts.h"
#include "tests/support/same_bits.h"

namespace {

using test_support::SameBits;

// Plots the same points on different thread counts and demands identical results, not merely close
// ones. RunOn sets the thread count, makes one plot and packs its map, mesh text and pictures, or
// its error text, into a TOutcome. The tests take the outcome on one thread as the reference and
// hold those on two and three against it, with SameMap for the map and == for the rest. Layouts
// supplies seeded points, and Valued gives them values. The thread count outlasts a call, so it is
// put back to the processor count after use.
constexpr TPlotSize kPlotSize{kDefaultPlotWidth, kDefaultPlotHeight};
constexpr TPlotSize kKeySize{kKeyWidth, kKeyHeight};

// If PlotPoints throws, map stays null and the pictures stay null too, so check error before
// following map.
struct TOutcome {
  std::string error;  // empty: the run succeeded
  std::shared_ptr<const TContourMap> map;
  std::string json;
  QImage plot, key;
};

// Turns an exception into text, so that a failed run can be compared with another like any other
// result.
TOutcome RunOn(int32_t threads, const test_support::Points& points,
               const std::vector<long double>& values, const std::string& count) {
  platform::SetRunThreads(threads);
  TOutcome outcome;
  try {
    TPlotRun run = PlotPoints(points, values, count, kPlotSize, kKeySize);
    outcome.json = MeshJson(run);
    outcome.map = run.Map;
    outcome.plot = run.PlotBitmap->Image();
    outcome.key = run.KeyBitmap->Image();
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  // Reached after success and after a caught exception alike, so a later plot doesn't inherit this
  // call's thread count.
  platform::SetRunThreads(platform::ProcessorCount());
  return outcome;
}

// std::equal gets both end iterators, so lists of different lengths compare as different instead
// of being read past the shorter one's end.
bool SameMap(const TContourMap& a, const TContourMap& b) {
  auto sameNode = [](const TNode& p, const TNode& q) {
    return SameBits(p.X, q.X) && SameBits(p.Y, q.Y) && SameBits(p.Z, q.Z);
  };
  return std::equal(a.Nodes.begin(), a.Nodes.end(), b.Nodes.begin(), b.Nodes.end(), sameNode) &&
         std::equal(a.Values.begin(), a.Values.end(), b.Values.begin(), b.Values.end(), SameBits) &&
         a.Elements == b.Elements && a.Bands == b.Bands && a.DrawOrder == b.DrawOrder &&
         std::equal(a.Levels.begin(), a.Levels.end(), b.Levels.begin(), b.Levels.end(), SameBits) &&
         a.Colors == b.Colors;
}

struct TLayout {
  std::string name;
  test_support::Points points;
  std::vector<long double> values;
};

// Values: a few hills and a tilt over the points' box, or whole numbers
// (ties with levels on whole numbers), with scale and offset.
TLayout Valued(std::string name, test_support::Points points, long double scale, long double offset,
               bool whole = false) {
  // The box grows from the first point, so points must not be empty. Its width and height are
  // divisors below, so the points must differ in both X and Y.
  long double minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
  for (const TFloatPoint& p : points) {
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  // points is moved from here. The box had to be measured before this, and the loop below must
  // read layout.points.
  TLayout layout{std::move(name), std::move(points), {}};
  for (const TFloatPoint& p : layout.points) {
    const long double u = (p.X - minX) / (maxX - minX), w = (p.Y - minY) / (maxY - minY);
    // u and w run from 0 to 1 across the box. In whole mode the middle, u = w = 0.5, gives
    // floor(2.5 + 2) = 4 and the far corner gives 14, so many points share a value.
    const long double v =
        whole ? std::floor(10 * u * w + 4 * w) : std::sin(7 * u) * std::cos(5 * w) + 0.5L * u;
    layout.values.push_back(offset + scale * v);
  }
  return layout;
}

// 4 and 3 have no common factor, so the points go round twelve centres: i = 5 belongs to (40,
// 100). Braces evaluate left to right, so X is drawn before Y and a seed repeats the same points.
test_support::Points Clustered(test_support::Random& random, int n) {
  std::normal_distribution<long double> spread(0.0L, 3.0L);
  test_support::Points points;
  for (int i = 0; i < n; ++i)
    points.push_back({(i % 4) * 40 + spread(random), (i % 3) * 50 + spread(random)});
  return points;
}

// Each call starts again from the same seed. The entries draw on one generator in order, and
// Clustered advances it, so moving that entry changes the points of later ones.
std::vector<TLayout> Layouts() {
  test_support::Random random(20261217);
  using namespace test_support;
  return {
      Valued("uniform", Uniform(random, 3000, 1000.0L), 100.0L, 0.0L),
      Valued("clustered", Clustered(random, 800), 3.0L, -7.0L),
      Valued("near duplicates", NearDuplicates(random, 150, 4), 1.0L, 0.0L),
      Valued("integer grid, tied values", Grid(random, 30, 1.0L, true), 1.0L, 0.0L, true),
      Valued("grid row by row", Grid(random, 25, 2.0L, false), 1.0L, -3.0L, true),
      Valued("sorted along X", SortedBy(Uniform(random, 1000, 50.0L), true), 1.0L, 0.0L),
      Valued("sorted along Y", SortedBy(Uniform(random, 1000, 50.0L), false), 1.0L, 0.0L),
      Valued("tiny scale", Uniform(random, 600, 1.0E-6L), 1.0E-6L, 0.0L),
      Valued("large offset", Uniform(random, 600, 1.0E3L, 1.0E7L, 1.0E7L), 1.0E3L, 1.0E7L),
      Valued("huge scale", Uniform(random, 600, 1.0E7L), 1.0E7L, 0.0L),
  };
}

TEST(RunThreads, SameMapExportAndPicturesOnAnyNumberOfThreads) {
  for (const TLayout& layout : Layouts())
    for (const char* count : {"1", "9", "40"}) {
      SCOPED_TRACE(layout.name + ", count " + count);
      const TOutcome one = RunOn(1, layout.points, layout.values, count);
      // A failed run has no map, so the test must stop here, before one.map is followed.
      ASSERT_EQ(one.error, "");
      for (int32_t threads : {2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const TOutcome many = RunOn(threads, layout.points, layout.values, count);
        ASSERT_EQ(many.error, "");
        EXPECT_TRUE(SameMap(*many.map, *one.map)) << "the traced maps differ";
        EXPECT_TRUE(many.json == one.json) << "the mesh exports differ";
        EXPECT_TRUE(many.plot == one.plot) << "the plots differ";
        EXPECT_TRUE(many.key == one.key) << "the keys differ";
      }
    }
}

// A run asked to let its triangles go (the command line drawing the bands
// alone) traces and draws the same, and still counts them.
TEST(RunThreads, LettingTheTrianglesGoChangesNothingElse) {
  const TLayout layout = Layouts()[0];
  for (int32_t threads : {1, 2}) {
    platform::SetRunThreads(threads);
    const TPlotRun kept = PlotPoints(layout.points, layout.values, "9", kPlotSize, kKeySize);
    // The closing false is the only difference from the run above.
    const TPlotRun let =
        PlotPoints(layout.points, layout.values, "9", kPlotSize, kKeySize, {}, {}, false);
    EXPECT_TRUE(let.Triangles.empty());
    // The count must survive although the list it would be taken from is empty.
    EXPECT_EQ(let.TriangleCount, std::ssize(kept.Triangles));
    EXPECT_GT(let.TriangleCount, 0);
    EXPECT_TRUE(SameMap(*let.Map, *kept.Map)) << threads;
    EXPECT_TRUE(let.PlotBitmap->Image() == kept.PlotBitmap->Image()) << threads;
  }
  platform::SetRunThreads(platform::ProcessorCount());
}

// A run that fails fails alike, and values beyond the float range's reach
// (which take the single thread's path) give what one thread gives.
TEST(RunThreads, SameErrorsOnAnyNumberOfThreads) {
  test_support::Random random(7);
  TLayout layout = Valued("huge value", test_support::Uniform(random, 200, 1.0L), 1.0L, 0.0L);
  // Far beyond a double's range of about 1.8E308, so this needs a long double with a wider
  // exponent.
  layout.values[17] = 1.0E4930L;
  for (const char* count : {"9", "-1"}) {
    SCOPED_TRACE(count);
    const TOutcome one = RunOn(1, layout.points, layout.values, count);
    // Only the count -1 is required to fail. With 9 the huge value may succeed or fail, as long as
    // the outcome is the same on each thread count.
    if (std::string(count) == "-1") {
      EXPECT_NE(one.error, "");
    }
    for (int32_t threads : {2, 3}) {
      const TOutcome many = RunOn(threads, layout.points, layout.values, count);
      EXPECT_EQ(many.error, one.error);
      if (one.error.empty()) {
        EXPECT_TRUE(SameMap(*many.map, *one.map));
        EXPECT_TRUE(many.plot == one.plot);
      }
    }
  }
}

}  // namespace
