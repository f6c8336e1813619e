/*
 * Checks that the point and vertex lists give back records with the values stored, grow in blocks
 * of 1024 and refuse to pass their maximum count.
 */
#include "triangulation/point_lists.h"

#include <gtest/gtest.h>

namespace {

// Derives the fields from seed: 9 gives Points 9, 10, 11 and Neighbours 90, -1, 92. A RadiusSq
// near 1.0E-4000 would become zero if narrowed to double.
TVertex SampleVertex(int32_t seed) {
  TVertex v;
  v.X = seed / 3.0L;
  v.Y = -seed / 7.0L;
  v.RadiusSq = 1.0E-4000L * seed;
  for (int32_t k = 0; k < 3; ++k) {
    v.Points[k] = seed + k;
    v.Neighbours[k] = k == 1 ? -1 : seed * 10 + k;
  }
  return v;
}

bool SameVertex(const TVertex& a, const TVertex& b) {
  bool same = a.X == b.X && a.Y == b.Y && a.RadiusSq == b.RadiusSq;
  for (int32_t k = 0; k < 3; ++k)
    same = same && a.Points[k] == b.Points[k] && a.Neighbours[k] == b.Neighbours[k];
  return same;
}

TEST(PointLists, RecordSizesAndGrowthByBlocksOf1024) {
  EXPECT_EQ(TPointList().ItemSize(), 20);
  EXPECT_EQ(TVertexList().ItemSize(), 54);
  TPointList points;
  EXPECT_EQ(points.Capacity(), 0);
  EXPECT_FALSE(points.HasStore());
  points.Add({1, 2});
  EXPECT_EQ(points.Capacity(), 1024);
  // Starts at 1 because one point is already in, so the loop ends at exactly 1024 and the next Add
  // must grow.
  for (int32_t i = 1; i < 1024; ++i) points.Add({static_cast<long double>(i), 0});
  EXPECT_EQ(points.Capacity(), 1024);
  points.Add({-1, -1});
  EXPECT_EQ(points.Count(), 1025);
  EXPECT_EQ(points.Capacity(), 2048);
}

TEST(PointLists, CapacityStopsAtTheMaximum) {
  TVertexList vertices;
  vertices.SetCapacity(kMaxPointListItems - 10);
  // Only 10 places remain below the maximum, so a full block of 1024 would overshoot and the
  // growth is cut short.
  vertices.Grow();
  EXPECT_EQ(vertices.Capacity(), kMaxPointListItems);
  // Put beyond the end raises Count to index + 1, so one call fills the list without adding every
  // record.
  vertices.Put(kMaxPointListItems - 1, SampleVertex(1));
  EXPECT_THROW(vertices.Add(SampleVertex(2)), std::length_error);
  EXPECT_EQ(vertices.Count(), kMaxPointListItems);
}

TEST(PointLists, RecordsAreCopiedWholeInAndOut) {
  TPointList points;
  points.Add({1.0L / 3, -2.0L / 3});
  TFloatPoint last = points.Last();
  EXPECT_EQ(last.X, 1.0L / 3);
  EXPECT_EQ(last.Y, -2.0L / 3);
  last.X = 5.0L;  // a copy: the list keeps its own
  EXPECT_EQ(points.Items(0).X, 1.0L / 3);
  points.Add({7, 8});
  EXPECT_EQ(points.Last().X, 7.0L);

  TVertexList vertices;
  for (int32_t i = 0; i < 3; ++i) vertices.Add(SampleVertex(i + 1));
  vertices.Put(1, SampleVertex(9));
  EXPECT_EQ(vertices.Count(), 3);
  EXPECT_TRUE(SameVertex(vertices.Items(0), SampleVertex(1)));
  EXPECT_TRUE(SameVertex(vertices.Items(1), SampleVertex(9)));
  EXPECT_TRUE(SameVertex(vertices.Items(2), SampleVertex(3)));
}

}  // namespace
