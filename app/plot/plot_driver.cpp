#include "app/plot/plot_driver.h"

#include <cmath>
#include <new>

#include "app/plot/build_mesh.h"
#include "app/plot/parse_number.h"
#include "app/plot/plot_limits.h"
#include "platform/float_errors.h"
#include "render/draw_contours.h"
#include "render/draw_key.h"

int32_t ReadContourCount(std::string_view text) {
  long double count = std::trunc(ParseNumber(text));
  if (count < -2147483648.0L || count > 2147483647.0L) platform::RaiseInvalidOp();
  return static_cast<int32_t>(count);
}

namespace {

TPlotRun RunPlot(const TGridCells& grid, std::string_view countText, TPlotSize plotSize, TPlotSize keySize,
                 bool keepContours) {
  TPlotRun run;
  BuildMesh(grid, run.Mesh, run.Values);
  // The count is read only once the mesh is built, so a bad count is
  // reported after the triangulation has run.
  const int32_t count = ReadContourCount(countText);
  CheckContourWork(*run.Mesh, *run.Values, count);
  std::unique_ptr<TContours> contours = CreateContours(*run.Mesh, *run.Values, count);

  run.PlotBitmap = std::make_unique<platform::TBitmap>();
  run.PlotBitmap->SetWidth(plotSize.Width);
  run.PlotBitmap->SetHeight(plotSize.Height);
  run.KeyBitmap = std::make_unique<platform::TBitmap>();
  run.KeyBitmap->SetWidth(keySize.Width);
  run.KeyBitmap->SetHeight(keySize.Height);

  const TMesh& mesh = *run.Mesh;
  DrawContours(*contours, *run.PlotBitmap, mesh.MinX, mesh.MinY, mesh.MaxX, mesh.MaxY);
  DrawKey(*contours, *run.KeyBitmap, ffFixed, kKeyPrecision, kKeyDigits);
  if (keepContours) run.Contours = std::move(contours);
  return run;
}

}  // namespace

TPlotRun PlotContours(const TGridCells& grid, std::string_view countText, TPlotSize plotSize,
                      TPlotSize keySize, bool keepContours) {
  try {
    return RunPlot(grid, countText, plotSize, keySize, keepContours);
  } catch (const std::bad_alloc&) {
    // Everything the run made is released by now.
    throw EPlotLimitError(kOutOfMemoryMessage);
  }
}
