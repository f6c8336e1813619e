#include "app/plot/fast_build_mesh.h"

#include <algorithm>
#include <string>

#include "app/plot/build_mesh.h"
#include "app/plot/fast_parse_number.h"
#include "platform/run_progress.h"
#include "triangulation/fast_triangulation.h"

namespace {

constexpr int32_t kDataColumns = 3;
constexpr int32_t kProgressInterval = 1024;

// A cell beyond the grid's last column or row reads as empty.
std::string CellOrEmpty(const TGridCells& grid, int32_t col, int32_t row) {
  if (col >= grid.ColCount() || row >= grid.RowCount()) return {};
  return grid.Cells(col, row);
}

bool IsEmptyCell(const TGridCells& grid, int32_t col, int32_t row) {
  return CellOrEmpty(grid, col, row).empty();
}

}  // namespace

TFastBuiltMesh FastBuildMesh(const TGridCells& grid) {
  // The block as ReadGridTable finds it.
  const int32_t f = grid.FixedCols();
  const int32_t g = grid.FixedRows();
  int32_t cols = 0;
  while (!IsEmptyCell(grid, f + cols, g) && cols < grid.ColCount()) ++cols;
  int32_t rows = 0;
  while (!IsEmptyCell(grid, f, g + rows) && rows < grid.RowCount()) ++rows;

  // Every cell of the block is parsed, row by row, before the shape is checked.
  std::vector<TFloatPoint> points;
  std::vector<long double> values;
  if (cols >= kDataColumns) {
    points.reserve(rows);
    values.reserve(rows);
  }
  // No events are handled while the grid is read: the window's grid is the
  // live one, and a run reads it completely before anything else happens.
  for (int32_t i = 0; i < rows; ++i) {
    if (i % kProgressInterval == 0) platform::ReportProgress(platform::RunStage::Reading, i, rows);
    long double cells[kDataColumns] = {};
    for (int32_t j = 0; j < cols; ++j) {
      const long double number = FastParseNumber(CellOrEmpty(grid, f + j, g + i));
      if (j < kDataColumns) cells[j] = number;
    }
    if (cols >= kDataColumns) {
      points.push_back({cells[0], cells[1]});
      values.push_back(cells[2]);
    }
  }
  CheckBlockShape(rows, cols);
  return FastBuildMesh(std::move(points), std::move(values));
}

TFastBuiltMesh FastBuildMesh(std::vector<TFloatPoint> points, std::vector<long double> values) {
  CheckBlockShape(static_cast<int32_t>(std::min<size_t>(points.size(), 1)), kDataColumns);
  TFastBuiltMesh built;
  built.Values = std::move(values);
  built.Triangles = FastTriangulate(points);

  platform::ReportProgress(platform::RunStage::BuildingMesh, 0, 0);
  built.Mesh = std::make_unique<TFastMesh>(kDataColumns);
  built.Mesh->Reserve(static_cast<int32_t>(points.size()), static_cast<int32_t>(built.Triangles.size()));
  for (const TFloatPoint& p : points) built.Mesh->AddNode(TNode{p.X, p.Y, 0.0L});
  for (const std::array<int32_t, 3>& t : built.Triangles) built.Mesh->AddElement(t);
  return built;
}
