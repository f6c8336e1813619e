#include "contours/contours.h"

#include <cassert>
#include <stdexcept>

#include "contours/level_tolerance.h"
#include "platform/screen_cursor.h"

TContours::TContours(const TMesh& mesh, const TExtendedList& values, const TExtendedList& levels,
                     const TColorList& colors)
    : TContours(mesh, values, levels, colors, LevelTolerance(values)) {}

TContours::TContours(const TMesh& mesh, const TExtendedList& values, const TExtendedList& levels,
                     const TColorList& colors, long double levelTolerance)
    : Mesh(mesh.Clone()),
      Values(values.Clone()),
      Levels(levels.Clone()),
      Colors(colors.Clone()),
      levelTolerance_(levelTolerance) {
  assert(Values->Count() == Mesh->NodeCount());
  assert(Levels->Count() > 0);  // bands are decided against the first and the last level
  platform::HourGlass busy;
  Trace();
}

std::unique_ptr<TContours> CreateContours(const TMesh& mesh, const TExtendedList& values,
                                          int32_t count) {
  // Zero levels fail in ComputeColors (0 / 0), as an invalid operation, and
  // an empty value list in ComputeLevels.
  if (count < 0) throw std::invalid_argument("The number of contour levels must not be negative");
  auto levels = ComputeLevels(values, count);
  auto colors = ComputeColors(count);
  return std::make_unique<TContours>(mesh, values, *levels, *colors);
}
