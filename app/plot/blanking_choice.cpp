#include "app/plot/blanking_choice.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "contours/boundary_cut.h"
#include "contours/long_triangles.h"
#include "platform/processor_count.h"
#include "triangulation/hull_fill.h"

long double ParseLongestEdge(const std::string& text) {
  long double length = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, length);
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
  if (!(blanking.LongerThan > 0)) return rows;
  const std::vector<bool> longer = TrianglesLongerThan(points, rows, blanking.LongerThan);
  std::vector<std::array<int32_t, 3>> kept;
  kept.reserve(rows.size());
  for (size_t t = 0; t < rows.size(); ++t)
    if (!longer[t]) kept.push_back(rows[t]);
  return kept;
}

std::shared_ptr<const TContourMap> BlankMap(std::shared_ptr<const TContourMap> map,
                                            const TBlanking& blanking) {
  if (!blanking.Boundary) return map;
  return std::make_shared<const TContourMap>(
      CutMapToBoundary(*map, *blanking.Boundary, platform::RunThreads()));
}

TLineSource BlankLineSource(std::shared_ptr<const TContourMap> whole, const TBlanking& blanking) {
  if (!blanking.Boundary) return {};
  return {std::move(whole), blanking.Boundary};
}
