/*
 * Applies a blanking choice at three points of a run. ShapeTriangles adds and drops triangle rows
 * before the mesh is built, RowsCutAway then marks the rows of that shaped list which the boundary
 * leaves nothing of, and BlankMap cuts the traced map and settles where its contour lines come
 * from. The marks are matched to rows by index, so shaping has to come first.
 */
#include "app/plot/blanking_choice.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <future>
#include <optional>
#include <stdexcept>
#include <utility>

#include "contours/boundary_cut.h"
#include "contours/boundary_spots.h"
#include "contours/fast_contours.h"
#include "contours/long_triangles.h"
#include "platform/float_errors.h"
#include "platform/processor_count.h"
#include "triangulation/hull_fill.h"

long double ParseLongestEdge(const std::string& text) {
  long double length = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, length);
  // The number must fill the whole text: "250m" stops before the end and is refused, as are " 250"
  // and "+250", since from_chars skips neither blanks nor a plus sign. It does read "inf" and
  // "nan", which the finiteness test turns away.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(length) ||
      !(length > 0))
    throw std::invalid_argument("expected a length above 0, e.g. 250 or 1.5e3");
  return length;
}

bool ShapesTriangles(const TBlanking& blanking) {
  return blanking.FillHull || blanking.LongerThan > 0;
}

bool IsBlanking(const TBlanking& blanking) {
  return ShapesTriangles(blanking) || blanking.Boundary != nullptr;
}

std::vector<std::array<int32_t, 3>> ShapeTriangles(const std::vector<TFloatPoint>& points,
                                                   std::vector<std::array<int32_t, 3>> rows,
                                                   const TBlanking& blanking) {
  if (blanking.FillHull) rows = FillConvexHull(points, std::move(rows));
  // Written as a negation so that a NaN length, like 0, leaves the rows alone.
  if (!(blanking.LongerThan > 0)) return rows;
  const std::vector<bool> longer =
      TrianglesLongerThan(points, rows, blanking.LongerThan, platform::RunThreads());
  // In place: a second array would be fresh memory to fault in.
  size_t kept = 0;
  // kept never runs ahead of t, so no row is overwritten before it is read. With rows 0, 1, 2 and
  // only row 1 too long, row 2 moves into slot 1 and the resize to 2 drops the old copy.
  for (size_t t = 0; t < rows.size(); ++t)
    if (!longer[t]) rows[kept++] = rows[t];
  rows.resize(kept);
  return rows;
}

std::vector<bool> RowsCutAway(const std::vector<TFloatPoint>& points,
                              const std::vector<long double>& values,
                              const std::vector<std::array<int32_t, 3>>& rows,
                              const TBlanking& blanking) {
  if (!blanking.Boundary) return {};
  // A NaN fails this comparison too. The empty result means that no row is marked, so callers test
  // for it before indexing.
  if (!std::all_of(values.begin(), values.end(),
                   [](long double v) { return std::fabs(v) < kSafeMagnitude; }))
    return {};
  return TrianglesOutside(points, rows, *blanking.Boundary, platform::RunThreads());
}

TBlankedMap BlankMap(TContourMap whole, const TBlanking& blanking) {
  if (!blanking.Boundary) return {std::make_shared<const TContourMap>(std::move(whole)), {}};
  const TBoundary& boundary = *blanking.Boundary;
  const int32_t threads = platform::RunThreads();
  switch (blanking.Lines) {
    case TBlanking::TLines::KeepWholeMap: {
      // The cut reads the kept map through a const reference, so the lines can later be clipped
      // from the same uncut map.
      auto kept = std::make_shared<const TContourMap>(std::move(whole));
      auto cut = std::make_shared<const TContourMap>(CutMapToBoundary(*kept, boundary, threads));
      return {std::move(cut), {std::move(kept), blanking.Boundary, {}}};
    }
    case TBlanking::TLines::None:
      return {std::make_shared<const TContourMap>(
                  CutMapToBoundary(std::move(whole), boundary, threads)),
              {}};
    case TBlanking::TLines::MakeWithRun: break;
  }
  // On one thread, the lines first, then the cut.
  if (threads <= 1) {
    // The lines have to be finished here, because the next statement moves whole away.
    TMapLines lines = ClipContourLines(whole, boundary);
    auto cut = std::make_shared<const TContourMap>(CutMapToBoundary(std::move(whole), boundary, 1));
    return {std::move(cut), {nullptr, blanking.Boundary, std::move(lines)}};
  }
  // The lines read the whole map as the cut does: beside it, on a thread of
  // their own, their floating-point flags raised here as if made here. The
  // cut takes the map's stores over once they are done.
  int lineFlags = 0;
  // The task holds references to whole, boundary and lineFlags, so it must end before this call
  // does. Floating-point flags belong to a thread, hence the copy carried back in lineFlags.
  std::future<TMapLines> lines = std::async(std::launch::async, [&] {
    std::feclearexcept(platform::kFloatErrorFlags);
    TMapLines made = ClipContourLines(whole, boundary);
    lineFlags = std::fetestexcept(platform::kFloatErrorFlags);
    return made;
  });
  std::optional<TContourMap> cut;
  try {
    cut = CutMapToBoundary(std::move(whole), boundary, threads, [&] { lines.wait(); });
  } catch (...) {
    // The cut may fail before it has called its wait, while the task is still using this call's
    // variables.
    lines.wait();
    throw;
  }
  // get() rethrows whatever the clipping threw, and once it returns lineFlags is final and can be
  // read.
  TLineSource source{nullptr, blanking.Boundary, lines.get()};
  std::feraiseexcept(lineFlags);
  return {std::make_shared<const TContourMap>(std::move(*cut)), std::move(source)};
}
