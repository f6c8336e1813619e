// The fast contour set against the reference: on seeded meshes of many
// layouts, value scales and level counts, FastCreateContours must give
// exactly ToContourMap(*CreateContours(...)), or fail with the same message.
#include "contours/fast_contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "contours/contours.h"
#include "mesh/mesh.h"
#include "tests/support/same_bits.h"
#include "triangulation/fast_triangulation.h"

namespace {

using test_support::SameBits;

bool SameFloats(const std::vector<long double>& a, const std::vector<long double>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameBits);
}

void ExpectSameMap(const TContourMap& fast, const TContourMap& ref) {
  ASSERT_EQ(fast.Nodes.size(), ref.Nodes.size());
  for (size_t i = 0; i < ref.Nodes.size(); ++i) {
    const TNode &a = fast.Nodes[i], &b = ref.Nodes[i];
    ASSERT_TRUE(SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Z, b.Z)) << "node " << i;
  }
  EXPECT_TRUE(SameFloats(fast.Values, ref.Values));
  EXPECT_EQ(fast.Elements, ref.Elements);
  EXPECT_EQ(fast.Bands, ref.Bands);
  EXPECT_EQ(fast.DrawOrder, ref.DrawOrder);
  EXPECT_TRUE(SameFloats(fast.Levels, ref.Levels));
  EXPECT_EQ(fast.Colors, ref.Colors);
}

// A mesh given to both engines: nodes (x, y, 0), triangles, values.
struct TCase {
  std::string name;
  std::vector<TFloatPoint> points;
  std::vector<std::array<int32_t, 3>> triangles;
  std::vector<long double> values;
};

// The case's nodes and triangles into the reference mesh and the fast one.
void AddToBoth(const TCase& c, TMesh& mesh, TFastMesh& fastMesh) {
  for (const TFloatPoint& p : c.points) {
    mesh.AddNode({p.X, p.Y, 0.0L});
    fastMesh.AddNode({p.X, p.Y, 0.0L});
  }
  for (const auto& t : c.triangles) {
    TLongIntList corners;
    for (int32_t k : t) corners.Add(k);
    mesh.AddElement(corners);
    fastMesh.AddElement(t);
  }
}

// Either both fail with one message or both give the same map.
void ExpectSameContours(const TCase& c, int32_t count) {
  SCOPED_TRACE(c.name + ", count " + std::to_string(count));
  TMesh mesh(3);
  TFastMesh fastMesh(3);
  AddToBoth(c, mesh, fastMesh);
  TExtendedList values;
  for (long double v : c.values) values.Add(v);

  std::string refError, fastError;
  TContourMap ref, fast;
  try {
    ref = ToContourMap(*CreateContours(mesh, values, count));
  } catch (const std::exception& e) {
    refError = e.what();
  }
  try {
    fast = FastCreateContours(fastMesh, c.values, count);
  } catch (const std::exception& e) {
    fastError = e.what();
  }
  EXPECT_EQ(fastError, refError);
  if (refError.empty() && fastError.empty()) ExpectSameMap(fast, ref);
}

using TRandom = std::mt19937_64;

long double Uniform(TRandom& random, long double low, long double high) {
  return std::uniform_real_distribution<long double>(low, high)(random);
}

// Values over the points: a smooth surface, random noise, or integers (ties
// with levels that fall on whole numbers).
enum class TValues { Smooth, Noise, Integers };

TCase Triangulated(std::string name, std::vector<TFloatPoint> points, TValues kind,
                   long double scale, long double offset, TRandom& random) {
  TCase c{std::move(name), std::move(points), {}, {}};
  c.triangles = FastTriangulate(c.points);
  long double minX = c.points[0].X, maxX = minX, minY = c.points[0].Y, maxY = minY;
  for (const TFloatPoint& p : c.points) {
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  for (const TFloatPoint& p : c.points) {
    const long double u = (p.X - minX) / (maxX - minX), w = (p.Y - minY) / (maxY - minY);
    long double v = 0.0L;
    switch (kind) {
      case TValues::Smooth: v = std::sin(3 * u) * std::cos(2 * w) + u * w; break;
      case TValues::Noise: v = Uniform(random, -1.0L, 1.0L); break;
      case TValues::Integers: v = std::floor(10 * u * w + 4 * w); break;
    }
    c.values.push_back(offset + scale * v);
  }
  return c;
}

std::vector<TFloatPoint> UniformPoints(TRandom& random, int n, long double range, long double x0) {
  std::vector<TFloatPoint> points;
  for (int i = 0; i < n; ++i)
    points.push_back({x0 + Uniform(random, 0, range), x0 + Uniform(random, 0, range)});
  return points;
}

std::vector<TFloatPoint> ClusteredPoints(TRandom& random, int n) {
  std::vector<TFloatPoint> points;
  std::normal_distribution<long double> spread(0.0L, 0.02L);
  for (int i = 0; i < n; ++i) {
    const long double cx = (i % 5) * 0.2L, cy = (i % 3) * 0.3L;
    points.push_back({cx + spread(random), cy + spread(random)});
  }
  return points;
}

// Pairs of points 1e-7 apart.
std::vector<TFloatPoint> NearDuplicates(TRandom& random, int n) {
  std::vector<TFloatPoint> points = UniformPoints(random, n / 2, 1.0L, 0.0L);
  for (int i = 0, half = static_cast<int>(points.size()); i < half; ++i)
    points.push_back({points[i].X + 1.0E-7L, points[i].Y - (i % 2) * 1.0E-7L});
  std::shuffle(points.begin(), points.end(), random);
  return points;
}

// A side x side grid, (origin + i) / divisor, shuffled or row by row.
std::vector<TFloatPoint> GridPoints(TRandom& random, int side, long double origin,
                                    long double divisor, bool shuffled) {
  std::vector<TFloatPoint> points;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col)
      points.push_back({(origin + col) / divisor, (origin + row) / divisor});
  if (shuffled) std::shuffle(points.begin(), points.end(), random);
  return points;
}

std::vector<TFloatPoint> Sorted(std::vector<TFloatPoint> points, bool alongX) {
  std::sort(points.begin(), points.end(), [alongX](const TFloatPoint& a, const TFloatPoint& b) {
    return alongX ? a.X < b.X : a.Y < b.Y;
  });
  return points;
}

std::vector<TCase> Cases() {
  TRandom random(20261216);
  std::vector<TCase> cases;
  auto add = [&](std::string name, std::vector<TFloatPoint> points, TValues kind,
                 long double scale = 1.0L, long double offset = 0.0L) {
    cases.push_back(Triangulated(std::move(name), std::move(points), kind, scale, offset, random));
  };
  add("uniform smooth", UniformPoints(random, 250, 1000.0L, 0.0L), TValues::Smooth, 100.0L);
  add("uniform noise", UniformPoints(random, 200, 1.0L, 0.0L), TValues::Noise);
  add("clustered", ClusteredPoints(random, 200), TValues::Smooth, 7.0L, 3.0L);
  add("near duplicates", NearDuplicates(random, 200), TValues::Smooth);
  add("integer grid, integer values", GridPoints(random, 15, 0, 1, true), TValues::Integers);
  add("integer grid row by row", GridPoints(random, 12, -5, 1, false), TValues::Integers, 1.0L,
      -3.0L);
  add("decimal grid", GridPoints(random, 14, 1234, 100, true), TValues::Integers, 0.1L);
  add("sorted along X", Sorted(UniformPoints(random, 150, 10.0L, 0.0L), true), TValues::Smooth);
  add("sorted along Y", Sorted(UniformPoints(random, 150, 10.0L, 0.0L), false), TValues::Noise);
  for (long double scale : {1.0E-6L, 1.0E-3L, 1.0L, 1.0E3L, 1.0E7L}) {
    const std::string s = std::to_string(static_cast<double>(scale));
    add("coordinates and values at scale " + s, UniformPoints(random, 80, scale, 0.0L),
        TValues::Smooth, scale);
    add("large offset at scale " + s, UniformPoints(random, 80, scale, 1.0E7L), TValues::Smooth,
        scale, 1.0E7L);
  }
  add("all values equal", UniformPoints(random, 60, 1.0L, 0.0L), TValues::Smooth, 0.0L, 5.0L);
  return cases;
}

TEST(FastContours, MatchTheReferenceOnSeededMeshes) {
  for (const TCase& c : Cases())
    for (int32_t count : {1, 2, 9, 17}) ExpectSameContours(c, count);
}

// The worked examples of the reference's tests: a peak in a square, a level
// through a corner, two levels cutting one triangle.
TEST(FastContours, MatchTheReferenceOnSmallMeshes) {
  const std::vector<TFloatPoint> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}};
  const std::vector<std::array<int32_t, 3>> fans = {{3, 0, 4}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}};
  for (int32_t count : {1, 2, 9, 10, 17, 99})
    ExpectSameContours({"default square", square, fans, {0, 0, 0, 0, 1000}}, count);
  const std::vector<TFloatPoint> triangle = {{0, 0}, {10, 0}, {0, 10}};
  ExpectSameContours({"through a corner", triangle, {{0, 1, 2}}, {0, 10, 20}}, 1);
  ExpectSameContours({"two cuts", triangle, {{0, 1, 2}}, {0, 0, 30}}, 2);
  ExpectSameContours({"no element", triangle, {}, {1, 2, 3}}, 3);
  // A node exactly the tolerance away from the level stays whole.
  ExpectSameContours({"at the tolerance", triangle, {{0, 1, 2}}, {1.0E-15L, 1, -1}}, 1);
}

TEST(FastContours, FailLikeTheReference) {
  const std::vector<TFloatPoint> triangle = {{0, 0}, {10, 0}, {0, 10}};
  const long double huge = std::numeric_limits<long double>::max();
  struct Bad {
    std::string name;
    std::vector<long double> values;
    int32_t count;
  };
  const Bad cases[] = {
      {"count 0", {0, 1, 2}, 0},
      {"negative count", {0, 1, 2}, -3},
      {"most negative count", {0, 1, 2}, std::numeric_limits<int32_t>::min()},
      {"range beyond the float range", {-huge, 0, huge}, 9},
      {"values at the float maximum", {huge, huge / 2, 0}, 5},  // v + t overflows
      {"values near the float maximum", {huge / 2, -huge / 4, huge / 3}, 3},
  };
  for (const Bad& bad : cases)
    ExpectSameContours({bad.name, triangle, {{0, 1, 2}}, bad.values}, bad.count);
  ExpectSameContours({"no values", {}, {}, {}}, 9);
}

// Both engines on the given levels (as the contour set's constructor takes them).
void ExpectSameTrace(const TCase& c, const std::vector<long double>& levels) {
  SCOPED_TRACE(c.name);
  TMesh mesh(3);
  TFastMesh fastMesh(3);
  AddToBoth(c, mesh, fastMesh);
  const std::vector<TColor> colors = FastComputeColors(static_cast<int32_t>(levels.size()));
  TExtendedList values, levelList;
  TColorList colorList;
  for (long double v : c.values) values.Add(v);
  for (long double l : levels) levelList.Add(l);
  for (TColor k : colors) colorList.Add(k);
  const TContours ref(mesh, values, levelList, colorList);
  ExpectSameMap(FastTraceContours(fastMesh, c.values, levels, colors), ToContourMap(ref));
}

// Levels out of order take the full scan, with the reference's bands.
TEST(FastContours, LevelsOutOfOrderMatchTheReference) {
  TRandom random(7);
  ExpectSameTrace(Triangulated("uniform", UniformPoints(random, 120, 1.0L, 0.0L), TValues::Smooth,
                               1.0L, 0.0L, random),
                  {0.9L, 0.2L, 0.5L, 0.5L, 0.1L});
}

// The map or the error on one thread.
void ExpectSameOnThreads(const TCase& c, int32_t count) {
  SCOPED_TRACE(c.name + ", count " + std::to_string(count));
  TFastMesh mesh(3);
  for (const TFloatPoint& p : c.points) mesh.AddNode({p.X, p.Y, 0.0L});
  for (const auto& t : c.triangles) mesh.AddElement(t);
  auto trace = [&](int32_t threads, TContourMap& map) {
    try {
      map = FastCreateContours(mesh, c.values, count, threads);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  TContourMap one;
  const std::string error = trace(1, one);
  for (int32_t threads : {2, 3, 7}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    TContourMap many;
    EXPECT_EQ(trace(threads, many), error);
    if (error.empty()) ExpectSameMap(many, one);
  }
  // A mesh done with, whose node store the map may take over: the same.
  for (int32_t threads : {1, 2}) {
    SCOPED_TRACE(std::to_string(threads) + " threads, the mesh done with");
    TFastMesh spent(3);
    spent.ReserveNodeRoom(c.points.size() * 64);
    for (const TFloatPoint& p : c.points) spent.AddNode({p.X, p.Y, 0.0L});
    for (const auto& t : c.triangles) spent.AddElement(t);
    TContourMap taken;
    std::string takenError;
    try {
      taken = FastCreateContours(std::move(spent), c.values, count, threads);
    } catch (const std::exception& e) {
      takenError = e.what();
    }
    EXPECT_EQ(takenError, error);
    if (error.empty()) ExpectSameMap(taken, one);
  }
}

// Traced on several threads, the map is numbered as on one: the same nodes,
// elements, bands and draw order; and the errors are the same.
TEST(FastContours, ThreadsTraceTheSameMap) {
  for (const TCase& c : Cases())
    for (int32_t count : {1, 9, 17, 60}) ExpectSameOnThreads(c, count);
  const std::vector<TFloatPoint> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}};
  const std::vector<std::array<int32_t, 3>> fans = {{3, 0, 4}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}};
  ExpectSameOnThreads({"peak in a square", square, fans, {0, 0, 0, 0, 1000}}, 300);
  const std::vector<TFloatPoint> triangle = {{0, 0}, {10, 0}, {0, 10}};
  const long double huge = std::numeric_limits<long double>::max();
  ExpectSameOnThreads({"no element", triangle, {}, {1, 2, 3}}, 3);
  ExpectSameOnThreads({"values at the float maximum", triangle, {{0, 1, 2}}, {huge, huge / 2, 0}},
                      5);
  ExpectSameOnThreads({"negative count", triangle, {{0, 1, 2}}, {0, 1, 2}}, -3);

  // Large enough that the bands and the draw order are made in stretches on
  // the threads too; and means that overflow in a later stretch only.
  TRandom random(7);
  TCase large = Triangulated("80k points", UniformPoints(random, 80000, 1000.0L, 0.0L),
                             TValues::Smooth, 100.0L, 0.0L, random);
  ExpectSameOnThreads(large, 12);
  for (size_t i = 70000; i < large.values.size(); ++i) large.values[i] = huge * (i % 2 ? 1 : -1);
  ExpectSameOnThreads(large, 12);
}

// On threads, the map takes over the node store of a mesh done with when
// it has room for the crossing nodes, instead of copying it.
TEST(FastContours, AMeshDoneWithHandsOverItsNodes) {
  std::mt19937 random(77);
  std::uniform_real_distribution<double> at(0, 100);
  TFastMesh kept(3), spent(3);
  spent.ReserveNodeRoom(3 * 2601);
  std::vector<long double> values;
  for (int32_t j = 0; j <= 50; ++j)
    for (int32_t i = 0; i <= 50; ++i) {
      const TNode node{i * 2.0L, j * 2.0L, 0.0L};
      kept.AddNode(node);
      spent.AddNode(node);
      values.push_back(i + j + at(random) / 100);
    }
  for (int32_t j = 0; j < 50; ++j)
    for (int32_t i = 0; i < 50; ++i) {
      const int32_t a = j * 51 + i;
      for (const std::array<int32_t, 3> t :
           {std::array<int32_t, 3>{a, a + 1, a + 52}, std::array<int32_t, 3>{a, a + 52, a + 51}}) {
        kept.AddElement(t);
        spent.AddElement(t);
      }
    }
  const TNode* store = spent.Nodes().data();
  const TContourMap copied = FastCreateContours(kept, values, 5, 2);
  const TContourMap taken = FastCreateContours(std::move(spent), values, 5, 2);
  ExpectSameMap(taken, copied);
  EXPECT_EQ(kept.NodeCount(), 2601);
  EXPECT_EQ(taken.Nodes.data(), store);  // the very store, not a copy
}

// Cases the reference cannot finish (too slow, or its node-to-element table
// outgrows its lists): they must finish here. Their kind is checked against
// the reference on smaller versions above.
TEST(FastContours, ManyLevelsAndNoisyDataFinish) {
  TFastMesh square(3);
  for (const TFloatPoint& p :
       std::vector<TFloatPoint>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}})
    square.AddNode({p.X, p.Y, 0.0L});
  for (const std::array<int32_t, 3>& t :
       std::vector<std::array<int32_t, 3>>{{3, 0, 4}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}})
    square.AddElement(t);
  const TContourMap peak = FastCreateContours(square, {0, 0, 0, 0, 1000}, 20000);
  EXPECT_EQ(peak.Elements.size(),
            4u + 8u * 20000u);  // every level cuts the four pieces at the peak
  EXPECT_EQ(peak.DrawOrder.size(), peak.Elements.size());
  EXPECT_EQ(peak.Bands[0], 20000);  // the piece at the peak

  TRandom random(99);
  const TCase noisy = Triangulated("noisy", UniformPoints(random, 99, 1000.0L, 0.0L),
                                   TValues::Noise, 1.0L, 0.0L, random);
  TFastMesh mesh(3);
  for (const TFloatPoint& p : noisy.points) mesh.AddNode({p.X, p.Y, 0.0L});
  for (const auto& t : noisy.triangles) mesh.AddElement(t);
  const TContourMap map = FastCreateContours(mesh, noisy.values, 200);
  EXPECT_GT(map.Elements.size(), 10u * noisy.triangles.size()) << map.Elements.size();
  EXPECT_EQ(map.Bands.size(), map.Elements.size());
  EXPECT_EQ(map.DrawOrder.size(), map.Elements.size());
}

}  // namespace
