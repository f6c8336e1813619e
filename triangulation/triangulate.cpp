/*
 * Chains one run: the points' extents give the enclosing rectangle, both decide the predicates,
 * and the diagram then takes the points one by one.
 */
#include "triangulation/triangulate.h"

#include "triangulation/enclosing_rectangle.h"
#include "triangulation/insertion_errors.h"
#include "triangulation/point_extents.h"
#include "triangulation/wide_predicates.h"

std::unique_ptr<TVoronoiDiagram> BuildVoronoiDiagram(const TPointList& points,
                                                     InCirclePolicy policy) {
  // Must come first, as PointExtentsOf reads point 0 unconditionally.
  CheckPointCount(points.Count(), kMaxTriangulatedPoints);
  auto pointAt = [&](int64_t i) { return points.Items(static_cast<int32_t>(i)); };
  const TPointExtents box = PointExtentsOf(points.Count(), pointAt);
  const TEnclosingRectangle r = EnclosingRectangle(box.MinX, box.MinY, box.MaxX, box.MaxY);
  // The diagram's choice of predicates is const, so every coordinate is seen before it is built.
  exact::wide::TChoice predicates;
  for (int32_t i = 0; i < points.Count(); ++i) predicates.See(points.Items(i));
  // Two opposite corners suffice: the other two combine the same X and Y values.
  predicates.See({r.X1, r.Y1});
  predicates.See({r.X2, r.Y2});
  auto diagram =
      std::make_unique<TVoronoiDiagram>(r.X1, r.Y1, r.X2, r.Y2, policy, predicates.Wide());
  // Point i lands at diagram index 4 + i, which GetTriangles turns back into i.
  for (int32_t i = 0; i < points.Count(); ++i) diagram->AddPoint(points.Items(i));
  return diagram;
}

std::unique_ptr<TLongIntTable> Triangulate(const TPointList& points, InCirclePolicy policy) {
  return BuildVoronoiDiagram(points, policy)->GetTriangles();
}
