// FastBuildMesh: BuildMesh (build_mesh.h) for the fast engine.
//
// The same mesh and values as BuildMesh, with the same errors in the same
// order (a bad cell, then a block of the wrong shape, then the
// triangulation's errors), but kept in vectors, limited by memory instead of
// the packed lists' maxima: the grid's block is read row by row straight
// into points and values (no table), the points are triangulated by
// FastTriangulate, and the mesh is a TFastMesh. The triangle rows are handed
// back as well, since the run keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/plot/blanking_choice.h"
#include "app/plot/grid_cells.h"
#include "mesh/fast_mesh.h"
#include "triangulation/point_lists.h"

struct TFastBuiltMesh {
  std::unique_ptr<TFastMesh> Mesh;                // node i = point i, element t = triangle t
  std::vector<long double> Values;                // value i belongs to node i
  std::vector<std::array<int32_t, 3>> Triangles;  // the triangulation's rows
};

TFastBuiltMesh FastBuildMesh(const TGridCells& grid, const TBlanking& blanking = {});

// The same from points and values already read (a data file's, for a run
// without a grid): what FastBuildMesh gives for a grid holding them, an
// empty list refused as an empty grid. Blanking that shapes the triangles
// (blanking_choice.h) takes the triangulation's rows before the mesh does.
TFastBuiltMesh FastBuildMesh(std::vector<TFloatPoint> points, std::vector<long double> values,
                             const TBlanking& blanking = {});
