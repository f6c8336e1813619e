// TVoronoiDiagram: Delaunay triangulation by incremental insertion
// (Bowyer-Watson), kept in its Voronoi form.
//
// Each vertex of the diagram is one triangle: its circumcentre and squared
// circumradius, its corners counter-clockwise and the vertices across its
// three edges (see TVertex). The diagram starts as an enclosing rectangle cut
// into two triangles along the diagonal from corner 0 to corner 2; point list
// indices 0..3 are the corners, 4 + i the i-th point added. AddPoint inserts
// one point in four steps:
//
//   FindFirstVertex      scan from the newest vertex back to the first whose
//                        circle holds the point;
//   FindDeletedVertices  breadth-first walk from it over the neighbour links
//                        to every vertex whose circle holds the point: the
//                        triangles to delete, which leave a hole;
//   MakeNewVertices      one new vertex per outline edge of the hole, joining
//                        that edge to the point;
//   ReplaceVertices      the new vertices take the deleted slots in order,
//                        the rest are appended; then all links are redone.
//
// GetTriangles lists the triangles that use no rectangle corner, in slot order.
// The long computations call platform::ProcessMessages() once per vertex the
// scan examines and once per vertex the walk leaves, so the window stays
// responsive; a nested run started from there works on a diagram of its own.
//
// The in-circle test decides exactly: the point is inside when the in-circle
// determinant of the triangle's corners and the point is >= 0 (evaluated by
// exact_predicates.h, or by wide_predicates.h for coordinates of extreme
// spread, as widePredicates says), so a point on
// the circle counts as inside and cocircular ties are resolved towards
// deleting. An absolute slack on the squared distance from the stored centre
// (InCirclePolicy::FixedSlack) gives the same answers on ordinary data but
// deletes triangles that do not hold the point once points lie closer than
// about 0.003 units; it is kept only so that tests can compare the two.
//
// The stored centres come from fixed formulas in a fixed order, so they are
// the same to the last bit on every run. Those formulas divide by zero for
// corners on one line (an enclosing rectangle without width or height), which
// ends the run with the floating-point error; for distinct corners whose
// products cancel to zero anyway (two corners a unit in the last place apart)
// the centre is measured from the shortest edge instead.
//
// This is the plain quadratic version, without point location: the reference
// that faster variants are checked against.
#pragma once

#include <cstdint>
#include <memory>

#include "containers/lists.h"
#include "containers/tables.h"
#include "triangulation/point_lists.h"

enum class InCirclePolicy {
  Exact,       // sign of the exact in-circle determinant, ties inside
  FixedSlack,  // (X - P.X)^2 + (Y - P.Y)^2 < RadiusSq + Tolerance; for tests only
};

// Each distinct point adds two vertices to the two of the rectangle, and the
// vertex list holds at most kMaxPointListItems.
inline constexpr int32_t kMaxTriangulatedPoints = (kMaxPointListItems - 2) / 2;

class TVoronoiDiagram {
 public:
  // The enclosing rectangle: left X1, bottom Y1, right X2, top Y2 (X1 < X2,
  // Y1 < Y2 expected; equal edges make the first insertion fail).
  TVoronoiDiagram(long double X1, long double Y1, long double X2, long double Y2,
                  InCirclePolicy policy = InCirclePolicy::Exact, bool widePredicates = false);

  // Inserts P, which must lie inside the rectangle. Fails with a
  // platform::FloatError when a new triangle's corners lie on one line (its
  // centre divides by zero), and with std::runtime_error when no circle
  // holds P, the hole cannot be filled or the vertex list is full. The
  // vertices are unchanged then; the run is over.
  void AddPoint(TFloatPoint P);

  // Rows (a, b, c) of the triangles without a rectangle corner, in vertex
  // slot order, corners counter-clockwise and numbered as the points added.
  std::unique_ptr<TLongIntTable> GetTriangles() const;

  // The steps of AddPoint; the new point is the point list's last item.
  // Public so that tests can check a single step.
  int32_t FindFirstVertex() const;
  std::unique_ptr<TLongIntList> FindDeletedVertices(int32_t start) const;
  std::unique_ptr<TVertexList> MakeNewVertices(const TLongIntList& deleted) const;
  // Throws std::runtime_error, before changing anything, when the new
  // vertices do not fill the hole: their outline edges not one closed loop,
  // fewer than the deleted vertices, not all seen counter-clockwise from the
  // new point, or a deleted corner left inside.
  void ReplaceVertices(const TVertexList& created, const TLongIntList& deleted);

  // Whether the circle of V holds P, under the diagram's policy.
  bool InCircleTest(const TVertex& V, const TFloatPoint& P) const;

  // Slack of the FixedSlack policy, in squared coordinate units.
  long double Tolerance() const { return tolerance_; }
  InCirclePolicy Policy() const { return policy_; }
  const TVertexList& VertexList() const { return vertexList_; }
  const TPointList& PointList() const { return pointList_; }

 private:
  // Circumcentre and squared radius of W from its three corners.
  void SetCircumcircle(TVertex& W) const;
  void CheckHoleOutline(const TVertexList& created, const TLongIntList& deleted) const;

  const long double tolerance_ = 1.0E-5L;
  const InCirclePolicy policy_;
  const bool widePredicates_;  // exact::wide for coordinates beyond exact::'s range
  TVertexList vertexList_;
  TPointList pointList_;
};
