// TContours: a filled contour map of values given at the nodes of a mesh.
//
// CreateContours works out Count evenly spaced levels strictly inside the
// range of the values and a blue-to-red ramp of Count + 1 colours, then builds
// the contour set, which copies the mesh and the values and traces every level
// through its copy: each triangle a level passes through is cut along the
// line where the linearly interpolated value equals the level, so that every
// element afterwards lies in one band. Each element then gets its band (the
// number of levels at or below its mean value) and a place in the draw order
// (by band, then by element index).
//
// A node counts as on a level when its value lies closer to it than the level
// tolerance, which is scaled to the magnitude of the values (see
// level_tolerance.h), so that tracing behaves alike at every value scale.
// Arithmetic that overflows or goes invalid raises platform's float errors.
#pragma once

#include <cstdint>
#include <memory>

#include "containers/lists.h"
#include "mesh/mesh.h"

class TContours {
 public:
  // Copies the four arguments, then traces. The screen cursor shows the
  // hourglass while tracing, and the default cursor again afterwards.
  TContours(const TMesh& mesh, const TExtendedList& values, const TExtendedList& levels,
            const TColorList& colors);
  // The same with the given level tolerance instead of the one scaled to the
  // values; the tests use it to compare against a fixed absolute tolerance.
  TContours(const TMesh& mesh, const TExtendedList& values, const TExtendedList& levels,
            const TColorList& colors, long double levelTolerance);

  TContours(const TContours&) = delete;
  TContours& operator=(const TContours&) = delete;

  int32_t LevelCount() const { return Levels->Count(); }

  std::unique_ptr<TMesh> Mesh;              // the traced copy of the mesh
  std::unique_ptr<TExtendedList> Values;    // value of node i, for every node of Mesh
  std::unique_ptr<TLongIntList> Bands;      // band of element e, 0 .. LevelCount()
  std::unique_ptr<TLongIntList> DrawOrder;  // element indices, by band then index
  std::unique_ptr<TExtendedList> Levels;    // non-decreasing
  std::unique_ptr<TColorList> Colors;       // colour of band k, LevelCount() + 1 of them

 private:
  void Trace();
  void AssignBands();
  void BuildDrawOrder();

  long double levelTolerance_;
};

// Count evenly spaced levels between the smallest and the largest value.
std::unique_ptr<TExtendedList> ComputeLevels(const TExtendedList& values, int32_t count);
// Count + 1 colours from blue (band 0) to red (band Count).
std::unique_ptr<TColorList> ComputeColors(int32_t count);
// The contour set of values (one per node of mesh) at count levels.
std::unique_ptr<TContours> CreateContours(const TMesh& mesh, const TExtendedList& values,
                                          int32_t count);
