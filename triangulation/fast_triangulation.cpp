#include "triangulation/fast_triangulation.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/run_jobs.h"
#include "platform/run_progress.h"
#include "platform/served_arrays.h"
#include "triangulation/circumcircle.h"
#include "triangulation/enclosing_rectangle.h"
#include "triangulation/fast_diagram.h"
#include "triangulation/insertion_errors.h"
#include "triangulation/point_extents.h"
#include "triangulation/wide_predicates.h"

namespace {

// Points inserted one by one before the rounds start: early on most holes
// would meet.
constexpr int32_t kRoundsFrom = 1024;

struct TArithmeticMode {
  bool Exact = false;          // locating mode
  bool QuietCentres = false;   // centres only for corners on one line
  bool Wide = false;           // scanning with wide_predicates.h's tests
  bool DoubleFilters = false;  // double pre-filters (fast_in_circle.h)
};

// std::ilogb(v) for finite nonzero v, read off the 80-bit format's exponent
// field where the value is normal (the library call is slow, and this runs
// for every coordinate).
int BinaryExponent(long double v) {
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &v, sizeof v);
  uint64_t significand;
  uint16_t signAndExponent;
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
  const int field = signAndExponent & 0x7FFF;
  if (field != 0 && field != 0x7FFF && (significand >> 63) != 0) return field - 16383;
#endif
  return std::ilogb(v);
}

// What the mode is chosen from: whether every coordinate is finite, the
// range of their binary exponents and the wide predicates' choice.
struct TCoordinateSizes {
  bool Finite = true;
  int MaxExponent = INT_MIN, MinExponent = INT_MAX;
  exact::wide::TChoice Predicates;

  void See(long double v) {
    if (!std::isfinite(v)) {
      Finite = false;
    } else if (v != 0.0L) {
      const int e = BinaryExponent(v);
      MaxExponent = std::max(MaxExponent, e);
      MinExponent = std::min(MinExponent, e);
    }
  }
  void See(const TFloatPoint& p) {
    See(p.X);
    See(p.Y);
    Predicates.See(p);
  }
  void Join(const TCoordinateSizes& other) {
    Finite = Finite && other.Finite;
    MaxExponent = std::max(MaxExponent, other.MaxExponent);
    MinExponent = std::min(MinExponent, other.MinExponent);
    Predicates.Join(other.Predicates);
  }
};

// See the header: the binary exponents of the coordinates, corners included,
// and the rectangle's sides decide.
TArithmeticMode ChooseMode(const std::vector<TFloatPoint>& points, const TEnclosingRectangle& r,
                           int32_t threads) {
  std::vector<TCoordinateSizes> pieces(platform::PieceCount(points.size(), threads));
  platform::RunPieces(points.size(), threads, [&](size_t piece, size_t first, size_t end) {
    TCoordinateSizes sizes;  // apart from the others': they share cache lines
    for (size_t i = first; i < end; ++i) sizes.See(points[i]);
    pieces[piece] = sizes;
  });
  TCoordinateSizes sizes;
  for (const TCoordinateSizes& piece : pieces) sizes.Join(piece);
  for (long double corner : {r.X1, r.Y1, r.X2, r.Y2}) sizes.See(corner);
  sizes.Predicates.See({r.X1, r.Y1});
  sizes.Predicates.See({r.X2, r.Y2});
  const int maxExponent = sizes.MaxExponent, minExponent = sizes.MinExponent;
  if (sizes.Predicates.Wide()) return {.Wide = true};
  if (!sizes.Finite || !(r.X1 < r.X2) || !(r.Y1 < r.Y2) || maxExponent >= 16000) return {};

  constexpr long double kSideLimit = 0x1p4000L;
  TArithmeticMode mode;
  mode.Exact = r.X2 - r.X1 < kSideLimit && r.Y2 - r.Y1 < kSideLimit && minExponent >= -3990;
  mode.QuietCentres = mode.Exact && maxExponent < 1000 && minExponent >= -1000;
  mode.DoubleFilters = mode.Exact && maxExponent < 238 && minExponent >= -170;
  return mode;
}

}  // namespace

std::vector<std::array<int32_t, 3>> FastTriangulate(const std::vector<TFloatPoint>& points,
                                                    TFastTriangulationReport* report,
                                                    int32_t threads) {
  CheckPointCount(static_cast<int64_t>(points.size()), kMaxFastTriangulatedPoints);
  const auto count = static_cast<int32_t>(points.size());
  const auto pointAt = [&](int64_t i) { return points[i]; };
  const TPointExtents box = PointExtentsOf(count, platform::ServedScan(pointAt));
  const TEnclosingRectangle rectangle = EnclosingRectangle(box.MinX, box.MinY, box.MaxX, box.MaxY);
  // The start triangles' circle: its arithmetic fails as the reference's does.
  RectangleCircumcircle(rectangle.X1, rectangle.Y1, rectangle.X2, rectangle.Y2);

  const TArithmeticMode mode = ChooseMode(points, rectangle, threads);
  std::unique_ptr<TFastPointGuide> guide;
  if (mode.Exact)
    guide = std::make_unique<TFastPointGuide>(points, box.MinX, box.MinY, box.MaxX - box.MinX,
                                              box.MaxY - box.MinY, threads);
  TFastDiagram diagram(points, rectangle, std::move(guide), mode.QuietCentres, mode.Wide,
                       mode.DoubleFilters, threads);

  // As each reference insertion does, start every insertion without flags.
  platform::FloatErrorScope floatErrors;
  const bool rounds = threads > 1 && diagram.InsertsInRounds() && count > kRoundsFrom;
  const int32_t oneByOne = rounds ? kRoundsFrom : count;
  diagram.InsertOneByOne(0, oneByOne, count, floatErrors);
  if (rounds) {
    platform::TThreadTeam team(threads);
    diagram.InsertInRounds(oneByOne, count, team, floatErrors);
  }
  platform::ReportProgress(platform::RunStage::Triangulating, count, count);
  if (report)
    *report = {mode.Exact,       mode.QuietCentres, mode.DoubleFilters, diagram.Fallbacks(),
               diagram.Rounds(), diagram.Retries(), diagram.Alone(),    diagram.OneByOne()};
  return diagram.Rows(threads);
}
