#include "app/window/shown_run.h"

#include <memory>

#include "app/files/picture_export.h"
#include "app/window/plot_view.h"

TRunSummary ShowRun(TPlotRun run, TPlotView& view, int64_t milliseconds) {
  const TMesh& mesh = *run.Mesh;
  auto map = std::make_shared<const TContourMap>(ToContourMap(*run.Contours));
  const TMapExtents extents{mesh.MinX, mesh.MinY, mesh.MaxX, mesh.MaxY};
  // The key as the program draws it, with labels that are never cut.
  TPictureSource key{map.get(), extents.MinX, extents.MinY, extents.MaxX, extents.MaxY, {}};
  view.Show(map, extents, run.PlotBitmap->Image(), PictureImage(key, TPictureParts::Key));
  return {mesh.NodeCount(), mesh.ElementCount(), map->LevelCount(), milliseconds};
}
