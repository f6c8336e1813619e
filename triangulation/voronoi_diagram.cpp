#include "triangulation/voronoi_diagram.h"

#include <stdexcept>
#include <string>

#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "triangulation/circumcircle.h"
#include "triangulation/exact_predicates.h"
#include "triangulation/insertion_errors.h"
#include "triangulation/wide_predicates.h"

namespace {

// Number of rectangle corners at the start of the point list.
constexpr int32_t kCornerCount = 4;

TVertex MakeVertex(int32_t p0, int32_t p1, int32_t p2, int32_t n0, int32_t n1, int32_t n2) {
  TVertex v;
  v.Points[0] = p0;
  v.Points[1] = p1;
  v.Points[2] = p2;
  v.Neighbours[0] = n0;
  v.Neighbours[1] = n1;
  v.Neighbours[2] = n2;
  return v;
}

}  // namespace

TVoronoiDiagram::TVoronoiDiagram(long double X1, long double Y1, long double X2, long double Y2,
                                 InCirclePolicy policy, bool widePredicates)
    : policy_(policy), widePredicates_(widePredicates) {
  pointList_.Add({X1, Y1});
  pointList_.Add({X2, Y1});
  pointList_.Add({X2, Y2});
  pointList_.Add({X1, Y2});

  // Both start triangles have the rectangle's circumcircle.
  const TCircumcircle circle = RectangleCircumcircle(X1, Y1, X2, Y2);
  TVertex lower = MakeVertex(0, 1, 2, -1, -1, 1);
  TVertex upper = MakeVertex(0, 2, 3, 0, -1, -1);
  lower.X = upper.X = circle.X;
  lower.Y = upper.Y = circle.Y;
  lower.RadiusSq = upper.RadiusSq = circle.RadiusSq;
  vertexList_.Add(lower);
  vertexList_.Add(upper);
}

bool TVoronoiDiagram::InCircleTest(const TVertex& V, const TFloatPoint& P) const {
  switch (policy_) {
    case InCirclePolicy::Exact: {
      const TFloatPoint& a = pointList_.Items(V.Points[0]);
      const TFloatPoint& b = pointList_.Items(V.Points[1]);
      const TFloatPoint& c = pointList_.Items(V.Points[2]);
      return (widePredicates_ ? exact::wide::InCircle(a, b, c, P) : exact::InCircle(a, b, c, P)) >=
             0;
    }
    case InCirclePolicy::FixedSlack:
      return (V.X - P.X) * (V.X - P.X) + (V.Y - P.Y) * (V.Y - P.Y) < V.RadiusSq + tolerance_;
  }
  return false;
}

void TVoronoiDiagram::AddPoint(TFloatPoint P) {
  // Overflow anywhere in the tests or the new centres ends the insertion
  // before the diagram changes.
  platform::FloatErrorScope floatErrors;
  pointList_.Add(P);
  const int32_t start = FindFirstVertex();
  const std::unique_ptr<TLongIntList> deleted = FindDeletedVertices(start);
  const std::unique_ptr<TVertexList> created = MakeNewVertices(*deleted);
  floatErrors.Check();
  ReplaceVertices(*created, *deleted);
}

int32_t TVoronoiDiagram::FindFirstVertex() const {
  const TFloatPoint P = pointList_.Last();
  for (int32_t i = vertexList_.Count() - 1; i >= 0; --i) {
    platform::ProcessMessages();
    if (InCircleTest(vertexList_.Items(i), P)) return i;
  }
  FailNoCircleHolds(P);
}

std::unique_ptr<TLongIntList> TVoronoiDiagram::FindDeletedVertices(int32_t start) const {
  const TFloatPoint P = pointList_.Last();
  auto deleted = std::make_unique<TLongIntList>();
  deleted->Add(start);
  TLongIntList visited;
  visited.Add(start);
  // The list grows while it is walked: its order is the breadth-first order.
  for (int32_t position = 0; position < deleted->Count(); ++position) {
    const TVertex V = vertexList_.Items(deleted->Items(position));
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t c = V.Neighbours[k];
      if (c == -1 || visited.IndexOf(c) >= 0) continue;
      if (InCircleTest(vertexList_.Items(c), P)) deleted->Add(c);
      visited.Add(c);
    }
    platform::ProcessMessages();
  }
  return deleted;
}

std::unique_ptr<TVertexList> TVoronoiDiagram::MakeNewVertices(const TLongIntList& deleted) const {
  const int32_t n = pointList_.Count() - 1;
  auto created = std::make_unique<TVertexList>();
  for (int32_t i = 0; i < deleted.Count(); ++i) {
    const TVertex V = vertexList_.Items(deleted.Items(i));
    for (int32_t k = 0; k < 3; ++k) {
      // An edge whose neighbour survives (or that lies on the rectangle) is on
      // the hole's outline; it keeps its direction, so the point lies to its left.
      if (deleted.IndexOf(V.Neighbours[k]) >= 0) continue;
      TVertex W = MakeVertex(V.Points[k], V.Points[(k + 1) % 3], n, V.Neighbours[k], -1, -1);
      SetCircumcircle(W);
      created->Add(W);
    }
  }
  return created;
}

// Circumcircle keeps the formulas and their order of evaluation fixed: the
// stored centres must come out the same to the last bit on every run.
void TVoronoiDiagram::SetCircumcircle(TVertex& W) const {
  const TCircumcircle circle = Circumcircle(
      pointList_.Items(W.Points[0]), pointList_.Items(W.Points[1]), pointList_.Items(W.Points[2]));
  W.X = circle.X;
  W.Y = circle.Y;
  W.RadiusSq = circle.RadiusSq;
}

// A fillable hole is a polygon around the new point that the point sees
// from inside: following the outline from its first edge, each edge ends
// where exactly one other begins and the walk passes every edge once before
// it closes; every edge turns counter-clockwise around the point; and no
// corner of a deleted triangle is left inside, unless it is at the point's
// place (the point then takes it over). Anything else would leave links
// unset, triangles turned over or points lost, so it is refused before the
// vertex list changes.
void TVoronoiDiagram::CheckHoleOutline(const TVertexList& created,
                                       const TLongIntList& deleted) const {
  const TFloatPoint P = pointList_.Last();
  const int32_t edges = created.Count();
  if (edges < deleted.Count()) FailTooFewOutlineEdges(P, deleted.Count(), edges);
  if (static_cast<int64_t>(vertexList_.Count()) + edges - deleted.Count() > TVertexList::kMaxItems)
    FailVertexListFull(P, kMaxTriangulatedPoints);

  int32_t at = 0;
  for (int32_t step = 1; step <= edges; ++step) {
    const int32_t end = created.Items(at).Points[1];
    int32_t next = -1;
    int32_t starts = 0;
    for (int32_t j = 0; j < edges; ++j) {
      if (created.Items(j).Points[0] != end) continue;
      next = j;
      ++starts;
    }
    const bool closesEarly = next == 0 && step < edges;
    const bool staysOpen = next != 0 && step == edges;
    if (starts != 1 || closesEarly || staysOpen) FailOpenOutline(P);
    at = next;
  }

  for (int32_t i = 0; i < edges; ++i) {
    const TVertex W = created.Items(i);
    const TFloatPoint& a = pointList_.Items(W.Points[0]);
    const TFloatPoint& b = pointList_.Items(W.Points[1]);
    if ((widePredicates_ ? exact::wide::Orient2D(a, b, P) : exact::Orient2D(a, b, P)) <= 0)
      FailOutlineNotSeen(P);
  }

  for (int32_t i = 0; i < deleted.Count(); ++i) {
    for (int32_t corner : vertexList_.Items(deleted.Items(i)).Points) {
      bool onOutline = false;
      for (int32_t j = 0; j < edges; ++j) onOutline |= created.Items(j).Points[0] == corner;
      const TFloatPoint p = pointList_.Items(corner);
      if (!onOutline && (p.X != P.X || p.Y != P.Y)) FailSwallowedPoint(P, p);
    }
  }
}

void TVoronoiDiagram::ReplaceVertices(const TVertexList& created, const TLongIntList& deleted) {
  CheckHoleOutline(created, deleted);

  // New vertices fill the deleted slots first, then go to the end.
  TLongIntList slots;
  for (int32_t i = 0; i < deleted.Count(); ++i) {
    vertexList_.Put(deleted.Items(i), created.Items(i));
    slots.Add(deleted.Items(i));
  }
  for (int32_t i = deleted.Count(); i < created.Count(); ++i) {
    vertexList_.Add(created.Items(i));
    slots.Add(vertexList_.Count() - 1);
  }

  // Outer links: the vertex across the outline edge, where the edge runs
  // from W.Points[1] to W.Points[0], now points back at W.
  for (int32_t i = 0; i < created.Count(); ++i) {
    const TVertex W = vertexList_.Items(slots.Items(i));
    const int32_t e = W.Neighbours[0];
    if (e < 0) continue;
    TVertex outer = vertexList_.Items(e);
    if (outer.Points[0] == W.Points[0])
      outer.Neighbours[2] = slots.Items(i);
    else if (outer.Points[1] == W.Points[0])
      outer.Neighbours[0] = slots.Items(i);
    else
      outer.Neighbours[1] = slots.Items(i);
    vertexList_.Put(e, outer);
  }

  // Links around the new point: U follows W when U's outline edge starts
  // where W's ends.
  for (int32_t i = 0; i < created.Count(); ++i) {
    TVertex W = vertexList_.Items(slots.Items(i));
    for (int32_t j = 0; j < created.Count(); ++j) {
      if (j == i) continue;
      TVertex U = vertexList_.Items(slots.Items(j));
      if (U.Points[0] != W.Points[1] || U.Points[2] != W.Points[2]) continue;
      W.Neighbours[1] = slots.Items(j);
      U.Neighbours[2] = slots.Items(i);
      vertexList_.Put(slots.Items(i), W);
      vertexList_.Put(slots.Items(j), U);
    }
  }
}

std::unique_ptr<TLongIntTable> TVoronoiDiagram::GetTriangles() const {
  auto table = std::make_unique<TLongIntTable>(0, 3);
  int32_t r = 0;
  for (int32_t i = 0; i < vertexList_.Count(); ++i) {
    const TVertex V = vertexList_.Items(i);
    const int32_t a = V.Points[0] - kCornerCount;
    const int32_t b = V.Points[1] - kCornerCount;
    const int32_t c = V.Points[2] - kCornerCount;
    if (a < 0 || b < 0 || c < 0) continue;
    ++r;
    table->Put(r - 1, 0, a);
    table->Put(r - 1, 1, b);
    table->Put(r - 1, 2, c);
  }
  return table;
}
