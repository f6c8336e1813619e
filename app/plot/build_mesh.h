// BuildMesh: from the grid to the mesh and the value list that the contouring
// starts from.
//
// The grid's filled block is read completely first (ReadGridTable), then its
// rows become points, the points are triangulated, and the mesh gets one node
// per point, repeated points included, and one element per triangle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/plot/blanking_choice.h"
#include "app/plot/grid_cells.h"
#include "containers/lists.h"
#include "mesh/mesh.h"

// Data whose block has the wrong shape to be plotted.
class EGridDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kEmptyGridMessage =
    "The grid holds no data: type X, Y and a value into the first row";
// Followed by ": the first row has only N filled cell(s)".
inline constexpr const char* kShortRowMessage = "Every data row needs X, Y and a value";

// Refuses, before any point is collected, a block of rows x cols cells that
// cannot give points: no rows, or fewer than three columns.
void CheckBlockShape(int32_t rows, int32_t cols);

// Node i of mesh is point (X, Y, 0) of table row i and carries value i of
// values; element t is triangle t of the triangulation, corners in its
// counter-clockwise order. Throws EGridDataError for an empty block or a
// block narrower than three columns (before any point is collected),
// EConvertError for a bad cell, and passes on the triangulation's errors
// (all points sharing one X or one Y). Blanking that shapes the triangles
// (blanking_choice.h) takes the triangulation's rows before the mesh does,
// and rows a boundary cuts away are left out of the mesh (RowsCutAway);
// runRows, when given, gets the rows as the run reports them: shaped, with
// those the boundary cuts away.
void BuildMesh(const TGridCells& grid, std::unique_ptr<TMesh>& mesh,
               std::unique_ptr<TExtendedList>& values, const TBlanking& blanking = {},
               std::vector<std::array<int32_t, 3>>* runRows = nullptr);
