#include "triangulation/enclosing_rectangle.h"

#include <cmath>
#include <limits>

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

TEnclosingRectangle EnclosingRectangle(long double MinX, long double MinY, long double MaxX,
                                       long double MaxY) {
  platform::FloatErrorScope floatErrors;
  const long double RangeX = MaxX - MinX;
  const long double RangeY = MaxY - MinY;
  TEnclosingRectangle r;
  r.X1 = BeyondThePoints(MinX - RangeX * 0.5L, MinX, RangeX, kLeftward);
  r.Y1 = BeyondThePoints(MinY - RangeY * 0.5L, MinY, RangeY, kLeftward);
  r.X2 = BeyondThePoints(MaxX + RangeX * 0.5L, MaxX, RangeX, kRightward);
  r.Y2 = BeyondThePoints(MaxY + RangeY * 0.5L, MaxY, RangeY, kRightward);
  floatErrors.Check();
  return r;
}
