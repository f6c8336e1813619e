/*
 * Builds the mesh and value list in stages: grid to table, table to points and values, points to
 * triangle rows, rows to mesh elements. Row numbers serve as point, node and value indices
 * throughout, which is why nothing is skipped or merged on the way. Blanking acts only on the
 * triangle rows, so a node may end up with no element.
 */
#include "app/plot/build_mesh.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/plot/column_titles.h"
#include "app/plot/read_grid.h"
#include "triangulation/point_lists.h"
#include "triangulation/triangulate.h"

namespace {

constexpr int32_t kNodesPerTriangle = 3;

// The triangulation's rows.
std::vector<std::array<int32_t, 3>> Rows(const TLongIntTable& triangles) {
  std::vector<std::array<int32_t, 3>> rows;
  for (int32_t t = 0; t < triangles.RowCount(); ++t)
    rows.push_back({triangles.Get(t, 0), triangles.Get(t, 1), triangles.Get(t, 2)});
  return rows;
}

}  // namespace

void CheckBlockShape(int32_t rows, int32_t cols) {
  if (rows == 0) throw EGridDataError(kEmptyGridMessage);
  if (cols < kDataColumns)
    throw EGridDataError(std::string(kShortRowMessage) + ": the first row has only " +
                         std::to_string(cols) + " filled cell" + (cols == 1 ? "" : "s"));
}

void BuildMesh(const TGridCells& grid, std::unique_ptr<TMesh>& mesh,
               std::unique_ptr<TExtendedList>& values, const TBlanking& blanking,
               std::vector<std::array<int32_t, 3>>* runRows) {
  std::unique_ptr<TTable> table = ReadGridTable(grid);
  // Reading comes first, so a bad cell is reported ahead of a wrong shape.
  CheckBlockShape(table->RowCount(), table->ColCount());

  TPointList points;
  auto newValues = std::make_unique<TExtendedList>();
  for (int32_t i = 0; i < table->RowCount(); ++i) {
    points.Add(TFloatPoint{table->Get(i, 0), table->Get(i, 1)});
    newValues->Add(table->Get(i, 2));
  }
  // Points and values now hold all that is needed, so the table's memory is given back before
  // triangulating.
  table.reset();

  std::unique_ptr<TLongIntTable> triangles = Triangulate(points);

  auto newMesh = std::make_unique<TMesh>(kNodesPerTriangle);
  for (int32_t i = 0; i < points.Count(); ++i) {
    TFloatPoint p = points.Items(i);
    newMesh->AddNode(TNode{p.X, p.Y, 0.0L});
  }
  std::vector<std::array<int32_t, 3>> rows = Rows(*triangles);
  std::vector<bool> cutAway;
  if (IsBlanking(blanking)) {
    std::vector<TFloatPoint> pointCopy;
    for (int32_t i = 0; i < points.Count(); ++i) pointCopy.push_back(points.Items(i));
    // The marks below must be made from these shaped rows, since the loop looks both up with the
    // same t.
    rows = ShapeTriangles(pointCopy, std::move(rows), blanking);
    std::vector<long double> valueCopy;
    for (int32_t i = 0; i < newValues->Count(); ++i) valueCopy.push_back(newValues->Items(i));
    cutAway = RowsCutAway(pointCopy, valueCopy, rows, blanking);
  }
  for (size_t t = 0; t < rows.size(); ++t) {
    // An empty cutAway means that nothing is cut, not that the rows are unmarked by mistake, so it
    // must not be indexed.
    if (!cutAway.empty() && cutAway[t]) continue;
    TLongIntList corners;
    for (const int32_t corner : rows[t]) corners.Add(corner);
    newMesh->AddElement(corners);
  }
  // Handed over only after the loop has read the rows, and still including those kept out of the
  // mesh.
  if (runRows) *runRows = std::move(rows);

  // The caller's mesh and values are replaced only here, so an error thrown earlier leaves both as
  // they were.
  mesh = std::move(newMesh);
  values = std::move(newValues);
}
