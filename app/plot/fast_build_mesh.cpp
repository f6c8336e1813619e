#include "app/plot/fast_build_mesh.h"

#include <algorithm>
#include <string>

#include "app/plot/build_mesh.h"
#include "app/plot/column_titles.h"
#include "app/plot/fast_parse_number.h"
#include "platform/message_pump.h"
#include "platform/processor_count.h"
#include "platform/run_progress.h"
#include "triangulation/fast_triangulation.h"

namespace {

constexpr int32_t kProgressInterval = 1024;
constexpr int32_t kScanPumpInterval = 16384;
// Nodes reserved a point: the point and the crossing nodes tracing adds at a
// few levels (about one a point at nine), so that the map takes the mesh's
// node store over without moving it.
constexpr size_t kNodeRoom = 3;

// The block's rows as points and values, every cell parsed row by row
// before the shape is checked. The window's grid is the live one: while the
// run reads it, the user's input waits, so an edit cannot land halfway
// through the rows.
void ReadBlock(const TGridCells& grid, std::vector<TFloatPoint>& points,
               std::vector<long double>& values) {
  const platform::TInputHold inputHold;
  platform::ReportProgress(platform::RunStage::Reading, 0, 0);
  // The block as ReadGridTable finds it.
  const int32_t f = grid.FixedCols();
  const int32_t g = grid.FixedRows();
  const auto [cols, rows] = FindGridBlock(grid, [](int32_t counted) {
    if (counted % kScanPumpInterval == 0) platform::ProcessMessages();
  });

  if (cols >= kDataColumns) {
    points.reserve(rows);
    values.reserve(rows);
  }
  for (int32_t i = 0; i < rows; ++i) {
    if (i % kProgressInterval == 0) {
      platform::ReportProgress(platform::RunStage::Reading, i, rows);
      platform::ProcessMessages();
    }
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
}

}  // namespace

TFastBuiltMesh FastBuildMesh(const TGridCells& grid, const TBlanking& blanking) {
  std::vector<TFloatPoint> points;
  std::vector<long double> values;
  ReadBlock(grid, points, values);
  return FastBuildMesh(std::move(points), std::move(values), blanking);
}

TFastBuiltMesh FastBuildMesh(std::vector<TFloatPoint> points, std::vector<long double> values,
                             const TBlanking& blanking) {
  CheckBlockShape(static_cast<int32_t>(std::min<size_t>(points.size(), 1)), kDataColumns);
  TFastBuiltMesh built;
  built.Values = std::move(values);
  built.Triangles = FastTriangulate(points, nullptr, platform::RunThreads());
  if (ShapesTriangles(blanking))
    built.Triangles = ShapeTriangles(points, std::move(built.Triangles), blanking);

  platform::ReportProgress(platform::RunStage::BuildingMesh, 0, 0);
  built.Mesh = std::make_unique<TFastMesh>(kDataColumns);
  built.Mesh->Reserve(static_cast<int32_t>(points.size()),
                      static_cast<int32_t>(built.Triangles.size()));
  built.Mesh->ReserveNodeRoom(points.size() * kNodeRoom);
  built.Mesh->AddNodes(points.size(), [&](size_t i) {
    return TNode{points[i].X, points[i].Y, 0.0L};
  });
  const std::vector<bool> cutAway = RowsCutAway(points, built.Values, built.Triangles, blanking);
  if (cutAway.empty()) {
    built.Mesh->AddElements(built.Triangles);
    return built;
  }
  for (size_t i = 0; i < built.Triangles.size(); ++i) {
    if (i % kProgressInterval == 0) platform::ProcessMessages();
    if (!cutAway[i]) built.Mesh->AddElement(built.Triangles[i]);
  }
  return built;
}
