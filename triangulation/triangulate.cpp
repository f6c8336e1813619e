#include "triangulation/triangulate.h"

#include <stdexcept>
#include <string>

#include "triangulation/enclosing_rectangle.h"
#include "triangulation/insertion_errors.h"
#include "triangulation/wide_predicates.h"

std::unique_ptr<TVoronoiDiagram> BuildVoronoiDiagram(const TPointList& points,
                                                     InCirclePolicy policy) {
  if (points.Count() == 0) FailNoDataPoints();
  if (points.Count() > kMaxTriangulatedPoints)
    throw std::runtime_error("Too many data points to triangulate: " +
                             std::to_string(points.Count()) + " given, at most " +
                             std::to_string(kMaxTriangulatedPoints) + " possible");

  const TFloatPoint first = points.Items(0);
  long double MinX = first.X, MaxX = first.X;
  long double MinY = first.Y, MaxY = first.Y;
  for (int32_t i = 1; i < points.Count(); ++i) {
    const TFloatPoint p = points.Items(i);
    if (p.X < MinX) MinX = p.X;
    if (p.X > MaxX) MaxX = p.X;
    if (p.Y < MinY) MinY = p.Y;
    if (p.Y > MaxY) MaxY = p.Y;
  }

  const TEnclosingRectangle r = EnclosingRectangle(MinX, MinY, MaxX, MaxY);
  exact::wide::TChoice predicates;
  for (int32_t i = 0; i < points.Count(); ++i) predicates.See(points.Items(i));
  predicates.See({r.X1, r.Y1});
  predicates.See({r.X2, r.Y2});
  auto diagram = std::make_unique<TVoronoiDiagram>(r.X1, r.Y1, r.X2, r.Y2, policy, predicates.Wide());
  for (int32_t i = 0; i < points.Count(); ++i) diagram->AddPoint(points.Items(i));
  return diagram;
}

std::unique_ptr<TLongIntTable> Triangulate(const TPointList& points, InCirclePolicy policy) {
  return BuildVoronoiDiagram(points, policy)->GetTriangles();
}
