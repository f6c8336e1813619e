#include "triangulation/voronoi_diagram.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "triangulation/exact_predicates.h"

namespace {

// Number of rectangle corners at the start of the point list.
constexpr int32_t kCornerCount = 4;

// Shortest text that reads back to the same value; to_chars, unlike printf,
// ignores the locale's decimal point.
std::string Text(long double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Describe(const TFloatPoint& P) { return "(" + Text(P.X) + ", " + Text(P.Y) + ")"; }

[[noreturn]] void FailInsertion(const TFloatPoint& P, const std::string& reason) {
  throw std::runtime_error("Cannot insert the point " + Describe(P) + " into the triangulation: " +
                           reason);
}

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
                                 InCirclePolicy policy)
    : policy_(policy) {
  pointList_.Add({X1, Y1});
  pointList_.Add({X2, Y1});
  pointList_.Add({X2, Y2});
  pointList_.Add({X1, Y2});

  // Both start triangles have the rectangle's circumcircle.
  platform::FloatErrorScope floatErrors;
  const long double centreX = (X1 + X2) * 0.5L;
  const long double centreY = (Y1 + Y2) * 0.5L;
  const long double radiusSq = ((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1)) * 0.25L;
  floatErrors.Check();

  TVertex lower = MakeVertex(0, 1, 2, -1, -1, 1);
  TVertex upper = MakeVertex(0, 2, 3, 0, -1, -1);
  lower.X = upper.X = centreX;
  lower.Y = upper.Y = centreY;
  lower.RadiusSq = upper.RadiusSq = radiusSq;
  vertexList_.Add(lower);
  vertexList_.Add(upper);
}

bool TVoronoiDiagram::InCircleTest(const TVertex& V, const TFloatPoint& P) const {
  switch (policy_) {
    case InCirclePolicy::Exact:
      return exact::InCircle(pointList_.Items(V.Points[0]), pointList_.Items(V.Points[1]),
                             pointList_.Items(V.Points[2]), P) >= 0;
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
  FailInsertion(P, "no triangle's circle holds it (it lies outside the enclosing rectangle)");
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

// The formulas and their order of evaluation are fixed: the stored centres
// must come out the same to the last bit on every run.
void TVoronoiDiagram::SetCircumcircle(TVertex& W) const {
  const TFloatPoint p0 = pointList_.Items(W.Points[0]);
  const TFloatPoint p1 = pointList_.Items(W.Points[1]);
  const TFloatPoint p2 = pointList_.Items(W.Points[2]);
  const long double x0 = p0.X, y0 = p0.Y;
  const long double x1 = p1.X, y1 = p1.Y;
  const long double x2 = p2.X, y2 = p2.Y;

  const long double f = ((x0 * x0 - x1 * x1) + y0 * y0) - y1 * y1;
  const long double g = ((x1 * x1 - x2 * x2) + y1 * y1) - y2 * y2;
  const long double D = (x0 - x1) * (y1 - y2) - (x1 - x2) * (y0 - y1);
  const long double E = (x1 - x2) * (y0 - y1) - (x0 - x1) * (y1 - y2);
  if (D == 0.0L && exact::Orient2D(p0, p1, p2) != 0) {
    SetCircumcentreFromShortestEdge(W, p0, p1, p2);
  } else {
    // Corners on one line make D (and E) zero: 0/0 and x/0 raise their errors.
    W.X = platform::CheckedDivide(((y1 - y2) * f - (y0 - y1) * g) * 0.5L, D);
    W.Y = platform::CheckedDivide(((x1 - x2) * f - (x0 - x1) * g) * 0.5L, E);
  }
  W.RadiusSq = (x0 - W.X) * (x0 - W.X) + (y0 - W.Y) * (y0 - W.Y);
}

// For corners not on one line whose products in D still cancel to zero: two
// of them lie within a few units in the last place of each other, far from
// the third. Measured from an end o of the shortest edge the centre needs no
// such cancellation, and the exact orientation gives the denominator.
void TVoronoiDiagram::SetCircumcentreFromShortestEdge(TVertex& W, const TFloatPoint& p0,
                                                      const TFloatPoint& p1,
                                                      const TFloatPoint& p2) {
  auto lengthSq = [](const TFloatPoint& a, const TFloatPoint& b) {
    return (b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y);
  };
  const long double l01 = lengthSq(p0, p1), l12 = lengthSq(p1, p2), l20 = lengthSq(p2, p0);
  // o, u, v: the corners turned so that o-u is the shortest edge.
  const TFloatPoint& o = l01 <= l12 && l01 <= l20 ? p0 : (l12 <= l20 ? p1 : p2);
  const TFloatPoint& u = &o == &p0 ? p1 : (&o == &p1 ? p2 : p0);
  const TFloatPoint& v = &o == &p0 ? p2 : (&o == &p1 ? p0 : p1);
  const long double ux = u.X - o.X, uy = u.Y - o.Y;
  const long double vx = v.X - o.X, vy = v.Y - o.Y;
  const long double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
  const long double twiceDenominator = 2.0L * exact::Orient2DDeterminant(u, v, o);
  W.X = o.X + platform::CheckedDivide(vy * uu - uy * vv, twiceDenominator);
  W.Y = o.Y + platform::CheckedDivide(ux * vv - vx * uu, twiceDenominator);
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
  if (edges < deleted.Count())
    FailInsertion(P, "it deleted " + std::to_string(deleted.Count()) +
                         " triangles, but the outline of the hole has only " +
                         std::to_string(edges) + " edges");
  if (static_cast<int64_t>(vertexList_.Count()) + edges - deleted.Count() > TVertexList::kMaxItems)
    FailInsertion(P, "the vertex list is full (at most " +
                         std::to_string(kMaxTriangulatedPoints) + " points)");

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
    if (starts != 1 || closesEarly || staysOpen)
      FailInsertion(P, "the outline of the hole is not one closed loop");
    at = next;
  }

  for (int32_t i = 0; i < edges; ++i) {
    const TVertex W = created.Items(i);
    if (exact::Orient2D(pointList_.Items(W.Points[0]), pointList_.Items(W.Points[1]), P) <= 0)
      FailInsertion(P, "it does not see every edge of the hole's outline from inside");
  }

  for (int32_t i = 0; i < deleted.Count(); ++i) {
    for (int32_t corner : vertexList_.Items(deleted.Items(i)).Points) {
      bool onOutline = false;
      for (int32_t j = 0; j < edges; ++j) onOutline |= created.Items(j).Points[0] == corner;
      const TFloatPoint p = pointList_.Items(corner);
      if (!onOutline && (p.X != P.X || p.Y != P.Y))
        FailInsertion(P, "the hole would swallow the point " + Describe(p));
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
