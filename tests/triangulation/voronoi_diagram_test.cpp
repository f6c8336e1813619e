#include "triangulation/voronoi_diagram.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/message_pump.h"
#include "triangulation/triangulate.h"

namespace {

// Installs a pump for the lifetime of the guard.
class PumpGuard {
 public:
  explicit PumpGuard(platform::MessagePump pump) : previous_(platform::SetMessagePump(pump)) {}
  ~PumpGuard() { platform::SetMessagePump(previous_); }

 private:
  platform::MessagePump previous_;
};

std::vector<int32_t> PointsOf(const TVertex& v) { return {v.Points[0], v.Points[1], v.Points[2]}; }
std::vector<int32_t> NeighboursOf(const TVertex& v) {
  return {v.Neighbours[0], v.Neighbours[1], v.Neighbours[2]};
}

TEST(VoronoiDiagram, StartsAsTheRectangleCutAlongOneDiagonal) {
  const TVoronoiDiagram diagram(-1, 2, 5, 10);
  const TPointList& points = diagram.PointList();
  ASSERT_EQ(points.Count(), 4);
  const TFloatPoint corners[] = {{-1, 2}, {5, 2}, {5, 10}, {-1, 10}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points.Items(i).X, corners[i].X);
    EXPECT_EQ(points.Items(i).Y, corners[i].Y);
  }
  ASSERT_EQ(diagram.VertexList().Count(), 2);
  const TVertex lower = diagram.VertexList().Items(0);
  const TVertex upper = diagram.VertexList().Items(1);
  EXPECT_EQ(PointsOf(lower), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(NeighboursOf(lower), (std::vector<int32_t>{-1, -1, 1}));
  EXPECT_EQ(PointsOf(upper), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(NeighboursOf(upper), (std::vector<int32_t>{0, -1, -1}));
  for (const TVertex& v : {lower, upper}) {
    EXPECT_EQ(v.X, 2.0L);
    EXPECT_EQ(v.Y, 6.0L);
    EXPECT_EQ(v.RadiusSq, 25.0L);
  }
}

int gPumpCalls = 0;
void CountingPump() { ++gPumpCalls; }

// Once per vertex the scan examines, the one found included, and once per
// vertex the walk leaves.
TEST(VoronoiDiagram, PumpsOncePerVertexScannedAndPerVertexWalked) {
  PumpGuard guard(CountingPump);
  TVoronoiDiagram diagram(0, 0, 100, 100);
  // The centre lies in both start circles: the scan finds vertex 1 at once,
  // the walk leaves 1 and 0. The four new vertices are then, by slot,
  // (3, 0, 4), (2, 3, 4), (0, 1, 4) and (1, 2, 4).
  gPumpCalls = 0;
  diagram.AddPoint({50, 50});
  EXPECT_EQ(gPumpCalls, 1 + 2);
  // (10, 90) lies outside the circles of slots 3 and 2 and inside those of
  // 1 and 0: the scan examines 3, 2 and 1, the walk leaves 1 and 0.
  gPumpCalls = 0;
  diagram.AddPoint({10, 90});
  EXPECT_EQ(gPumpCalls, 3 + 2);
}

TEST(VoronoiDiagram, ReplaceVerticesRefusesAHoleItCannotFill) {
  TVoronoiDiagram diagram(0, 0, 10, 10);
  diagram.AddPoint({4, 3});
  const int32_t before = diagram.VertexList().Count();
  TLongIntList deleted;
  deleted.Add(0);
  deleted.Add(1);

  TVertexList tooFew;
  tooFew.Add(diagram.VertexList().Items(0));
  EXPECT_THROW(diagram.ReplaceVertices(tooFew, deleted), std::runtime_error);

  // Two outline edges that do not meet: 0 -> 1 and 2 -> 3 around point 4.
  TVertexList open;
  for (const auto& [from, to] : {std::pair{0, 1}, std::pair{2, 3}}) {
    TVertex w;
    w.Points[0] = from;
    w.Points[1] = to;
    w.Points[2] = 4;
    open.Add(w);
  }
  EXPECT_THROW(diagram.ReplaceVertices(open, deleted), std::runtime_error);
  EXPECT_EQ(diagram.VertexList().Count(), before);
}

std::vector<int32_t> gNestedCells;
void NestedRunPump() {
  if (!gNestedCells.empty()) return;
  gNestedCells.push_back(-1);  // guards against nesting again
  TPointList hull;
  for (TFloatPoint p : {TFloatPoint{72, 97}, {8, 32}, {15, 63}, {97, 57}, {60, 83}}) hull.Add(p);
  const std::unique_ptr<TLongIntTable> rows = Triangulate(hull);
  gNestedCells.clear();
  for (int32_t r = 0; r < rows->RowCount(); ++r)
    for (int32_t c = 0; c < 3; ++c) gNestedCells.push_back(rows->Get(r, c));
}

// A second run started from the message pump, as a second click would, works
// on its own diagram and leaves the outer one intact.
TEST(VoronoiDiagram, NestedRunFromThePumpLeavesTheOuterRunIntact) {
  PumpGuard guard(NestedRunPump);
  gNestedCells.clear();
  TPointList five;
  for (TFloatPoint p : {TFloatPoint{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}}) five.Add(p);
  const std::unique_ptr<TLongIntTable> rows = Triangulate(five);
  std::vector<int32_t> cells;
  for (int32_t r = 0; r < rows->RowCount(); ++r)
    for (int32_t c = 0; c < 3; ++c) cells.push_back(rows->Get(r, c));
  EXPECT_EQ(cells, (std::vector<int32_t>{3, 0, 4, 0, 1, 4, 1, 2, 4, 2, 3, 4}));
  EXPECT_EQ(gNestedCells, (std::vector<int32_t>{3, 0, 4, 2, 1, 4, 1, 3, 4}));
}

}  // namespace
