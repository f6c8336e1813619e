#include "triangulation/triangulate.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/float_errors.h"

namespace {

// A side of the enclosing rectangle: edge is the extreme coordinate moved out
// by half the range. A range of a unit or two in the last place can round
// that half away and leave points on the side, where their triangles would be
// flat; the side then steps out to the next float. Without any range the side
// stays on the points, and the flat rectangle fails on its first insertion.
long double BeyondThePoints(long double edge, long double extreme, long double range,
                            long double outward) {
  return edge == extreme && range > 0.0L ? std::nextafter(extreme, outward) : edge;
}

constexpr long double kLeftward = std::numeric_limits<long double>::lowest();
constexpr long double kRightward = std::numeric_limits<long double>::max();

}  // namespace

std::unique_ptr<TVoronoiDiagram> BuildVoronoiDiagram(const TPointList& points,
                                                     InCirclePolicy policy) {
  if (points.Count() == 0) throw std::runtime_error("There are no data points to triangulate");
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

  platform::FloatErrorScope floatErrors;
  const long double RangeX = MaxX - MinX;
  const long double RangeY = MaxY - MinY;
  const long double X1 = BeyondThePoints(MinX - RangeX * 0.5L, MinX, RangeX, kLeftward);
  const long double Y1 = BeyondThePoints(MinY - RangeY * 0.5L, MinY, RangeY, kLeftward);
  const long double X2 = BeyondThePoints(MaxX + RangeX * 0.5L, MaxX, RangeX, kRightward);
  const long double Y2 = BeyondThePoints(MaxY + RangeY * 0.5L, MaxY, RangeY, kRightward);
  floatErrors.Check();

  auto diagram = std::make_unique<TVoronoiDiagram>(X1, Y1, X2, Y2, policy);
  for (int32_t i = 0; i < points.Count(); ++i) diagram->AddPoint(points.Items(i));
  return diagram;
}

std::unique_ptr<TLongIntTable> Triangulate(const TPointList& points, InCirclePolicy policy) {
  return BuildVoronoiDiagram(points, policy)->GetTriangles();
}
