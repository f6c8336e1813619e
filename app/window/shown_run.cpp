/*
 * Splits a finished run between the view, which gets the map, pictures, triangles and line source,
 * and the summary returned to the caller.
 */
#include "app/window/shown_run.h"

#include "app/files/picture_export.h"
#include "app/window/plot_view.h"

TRunSummary ShowRun(TPlotRun run, const TLevelRule& levels, TPlotView& view, int64_t points,
                    int64_t milliseconds) {
  const TMapExtents extents{run.MinX, run.MinY, run.MaxX, run.MaxY};
  const TPictureSource key{run.Map, run.MinX, run.MinY, run.MaxX, run.MaxY, {}};
  QImage keyImage = KeyImageForScreen(key, view.PixelRatio());
  // Counted before run.Triangles is moved out below; read afterwards, the size would no longer be
  // the run's.
  const TRunSummary summary{points, static_cast<int64_t>(run.Triangles.size()),
                            run.Map->LevelCount(), milliseconds};
  // The triangles move to the view, for the layers over the bands.
  auto triangles = std::make_shared<const TTriangleList>(std::move(run.Triangles));
  view.Show(run.Map, levels, extents, run.PlotBitmap->Image(), std::move(keyImage),
            std::move(triangles), std::move(run.LineSource));
  return summary;
}
