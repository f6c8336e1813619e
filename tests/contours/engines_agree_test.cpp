// Cases where both engines must give a known answer that a slip in the fast
// engine's shortcuts would change: a level lying exactly at the tolerance
// above the smallest value (the candidate-level search and the bucket an
// element waits in), and means equal to a level (the bands' binary search).
// The counts are the reference's, worked out once and written down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contours/contours.h"
#include "contours/fast_contours.h"
#include "mesh/fast_mesh.h"
#include "mesh/mesh.h"
#include "triangulation/fast_triangulation.h"

namespace {

struct TPointValue {
  long double x, y, value;
};

struct TBothMeshes {
  TMesh reference{3};
  TFastMesh fast{3};
  TExtendedList values;
  std::vector<long double> fastValues;
};

void Build(const std::vector<TPointValue>& data, TBothMeshes& meshes) {
  std::vector<TFloatPoint> points;
  for (const TPointValue& d : data) {
    points.push_back({d.x, d.y});
    meshes.reference.AddNode({d.x, d.y, 0.0L});
    meshes.fast.AddNode({d.x, d.y, 0.0L});
    meshes.values.Add(d.value);
    meshes.fastValues.push_back(d.value);
  }
  TLongIntList nodes;
  for (const auto& t : FastTriangulate(points)) {
    for (int32_t k = 0; k < 3; ++k) nodes.Put(k, t[k]);
    meshes.reference.AddElement(nodes);
    meshes.fast.AddElement(t);
  }
}

TEST(EnginesAgree, LevelAtTheToleranceAboveTheRoundedMinimum) {
  struct Case {
    const char* name;
    std::vector<TPointValue> data;
    int32_t levels;
    int32_t elements;  // after tracing
  } cases[] = {
      {"one level",
       {{0, 0, 0.100000000000000000015L},
        {1, 0, 1},
        {0, 1, 900000000000000.0L},
        {10, 10, -899999999999998.0L}},
       1,
       4},
      {"three levels",
       {{0, 0, 0.0999999999999960000475L},
        {1, 0, 1},
        {0, 1, 900000000000004.0L},
        {10, 10, -300000000000000.0L}},
       3,
       11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBothMeshes meshes;
    Build(c.data, meshes);
    const auto reference = CreateContours(meshes.reference, meshes.values, c.levels);
    EXPECT_EQ(reference->Mesh->ElementCount(), c.elements);
    const TContourMap fast = FastCreateContours(meshes.fast, meshes.fastValues, c.levels);
    EXPECT_EQ(static_cast<int32_t>(fast.Elements.size()), c.elements);
  }
}

TEST(EnginesAgree, MeansOnALevelCountThatLevel) {
  // Three equal values are never cut; their mean is the value itself.
  const std::vector<TPointValue> data = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}};
  struct Case {
    std::vector<long double> levels;
    int32_t band;
  } cases[] = {
      {{0, 1, 1, 2}, 3},
      {{1, 1, 1}, 3},
      {{1, 2, 3}, 1},
      {{0, 0.5L, 1}, 3},
  };
  for (const Case& c : cases) {
    TBothMeshes meshes;
    Build(data, meshes);
    const auto count = static_cast<int32_t>(c.levels.size());
    TExtendedList levels;
    for (long double level : c.levels) levels.Add(level);
    const auto colors = ComputeColors(count);
    const TContours reference(meshes.reference, meshes.values, levels, *colors);
    ASSERT_EQ(reference.Bands->Count(), 1);
    EXPECT_EQ(reference.Bands->Items(0), c.band) << count << " levels";
    const TContourMap fast =
        FastTraceContours(meshes.fast, meshes.fastValues, c.levels, FastComputeColors(count));
    EXPECT_EQ(fast.Bands, std::vector<int32_t>{c.band}) << count << " levels";
  }
}

}  // namespace
