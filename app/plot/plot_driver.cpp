#include "app/plot/plot_driver.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/plot/build_mesh.h"
#include "app/plot/fast_build_mesh.h"
#include "app/plot/parse_number.h"
#include "app/plot/plot_limits.h"
#include "contours/contours.h"
#include "contours/fast_contours.h"
#include "mesh/mesh.h"
#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/processor_count.h"
#include "platform/run_progress.h"
#include "render/draw_contours.h"
#include "render/draw_key.h"
#include "render/map_renderer.h"

namespace {

std::unique_ptr<platform::TBitmap> NewBitmap(TPlotSize size) {
  auto bitmap = std::make_unique<platform::TBitmap>();
  bitmap->SetWidth(size.Width);
  bitmap->SetHeight(size.Height);
  return bitmap;
}

platform::TRect WholeOf(const platform::TBitmap& bitmap) {
  return {0, 0, bitmap.Width(), bitmap.Height()};
}

// A run asked for no bitmap (the command line draws its pictures from the
// map) gets an empty one, with nothing to draw on it.
bool Empty(const platform::TBitmap& bitmap) { return bitmap.Width() <= 0 || bitmap.Height() <= 0; }

// The map stretched over the whole bitmap, as the window's plot box shows it.
void RenderMap(const std::shared_ptr<const TContourMap>& map, const TPlotRun& run,
               platform::TBitmap& bitmap) {
  if (Empty(bitmap)) return;
  const TMapFrame frame{WholeOf(bitmap), run.MinX, run.MinY, run.MaxX, run.MaxY};
  MapRenderer().Render(bitmap.Canvas(), {map, WholeOf(bitmap), frame, std::nullopt});
}

// The key over the whole bitmap, labels cut at its edge.
void RenderKey(const std::shared_ptr<const TContourMap>& map, platform::TBitmap& bitmap) {
  if (Empty(bitmap)) return;
  const TKeyFrame key{WholeOf(bitmap), ffFixed, kKeyPrecision, kKeyDigits, TKeyLabels::Clip};
  MapRenderer().Render(bitmap.Canvas(), {map, WholeOf(bitmap), std::nullopt, key});
}

bool IsClassicColors(const TBandChoice& bands) {
  return bands.Colormap == TColormap::Classic && !bands.Reverse;
}

// The levels a chosen rule gives over the values' range; a range takes the
// count text's count, --levels-nice keeps its own.
std::vector<long double> ChosenLevels(const TBandChoice& bands, int32_t count,
                                      const std::vector<long double>& values) {
  TLevelRule rule = bands.Levels;
  if (rule.Kind == TLevelRuleKind::Range) rule.Count = count;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  if (low == values.end()) throw ELevelRuleError("There are no values to place levels in");
  return RuleLevels(rule, *low, *high, kMaxContourLevels);
}

bool TracesChosenLevels(const TBandChoice& bands) {
  return bands.Levels.Kind != TLevelRuleKind::Even;
}

// The reference's traced set with the chosen levels and colours.
std::unique_ptr<TContours> ReferenceChosenContours(const TMesh& mesh, const TExtendedList& values,
                                                   const std::vector<long double>& levels,
                                                   const TBandChoice& bands) {
  TExtendedList levelList;
  for (long double level : levels) levelList.Add(level);
  TColorList colorList;
  const auto count = static_cast<int32_t>(levels.size());
  for (TColor color : BandColors(bands.Colormap, count, bands.Reverse)) colorList.Add(color);
  return std::make_unique<TContours>(mesh, values, levelList, colorList);
}

// Even levels on another colour map: the default set, recoloured before
// anything is drawn from it.
void Recolor(TContours& contours, const TBandChoice& bands) {
  const std::vector<TColor> colors =
      BandColors(bands.Colormap, contours.LevelCount(), bands.Reverse);
  for (size_t k = 0; k < colors.size(); ++k)
    contours.Colors->Put(static_cast<int32_t>(k), colors[k]);
}

// The straightforward run, its results then copied out (a boundary's cut and
// lines are the blanking stage's, as for the fast engine).
TPlotRun ReferenceRun(const TGridCells& grid, std::string_view countText, TPlotSize plotSize,
                      TPlotSize keySize, const TBandChoice& bands, const TBlanking& blanking) {
  std::unique_ptr<TMesh> mesh;
  std::unique_ptr<TExtendedList> values;
  TPlotRun run;
  BuildMesh(grid, mesh, values, blanking, &run.Triangles);
  // The count is read only once the mesh is built, so a bad count is
  // reported after the triangulation has run.
  const int32_t count = ReadContourCount(countText);
  std::vector<long double> valueCopy(static_cast<size_t>(values->Count()));
  for (int32_t i = 0; i < values->Count(); ++i) valueCopy[i] = values->Items(i);
  std::unique_ptr<TContours> contours;
  if (TracesChosenLevels(bands)) {
    const std::vector<long double> levels = ChosenLevels(bands, count, valueCopy);
    CheckContourLevels(run.Triangles, valueCopy, levels, TTracing::EveryElementPerLevel);
    contours = ReferenceChosenContours(*mesh, *values, levels, bands);
  } else {
    CheckContourWork(run.Triangles, valueCopy, count, TTracing::EveryElementPerLevel);
    contours = CreateContours(*mesh, *values, count);
    if (!IsClassicColors(bands)) Recolor(*contours, bands);
  }

  run.MinX = mesh->MinX;
  run.MinY = mesh->MinY;
  run.MaxX = mesh->MaxX;
  run.MaxY = mesh->MaxY;
  run.PlotBitmap = NewBitmap(plotSize);
  run.KeyBitmap = NewBitmap(keySize);
  if (blanking.Boundary) {
    // A cut map exists only as a TContourMap: drawn as the fast engine draws it.
    TBlankedMap blanked = BlankMap(ToContourMap(*contours), blanking);
    run.Map = std::move(blanked.Map);
    run.LineSource = std::move(blanked.Lines);
    RenderMap(run.Map, run, *run.PlotBitmap);
  } else {
    DrawContours(*contours, *run.PlotBitmap, mesh->MinX, mesh->MinY, mesh->MaxX, mesh->MaxY);
    run.Map = std::make_shared<const TContourMap>(ToContourMap(*contours));
  }
  DrawKey(*contours, *run.KeyBitmap, ffFixed, kKeyPrecision, kKeyDigits);
  run.TriangleCount = std::ssize(run.Triangles);
  return run;
}

// The same steps in the same order on the fast engine's vectors, from the
// built mesh on. The mesh is done with once traced: the map takes over its
// nodes (only its extents are read afterwards).
TContourMap FastContours(TFastBuiltMesh& built, int32_t count, const TBandChoice& bands,
                         bool keepTriangles) {
  // The checks are the triangles' last readers but for the caller.
  const auto checked = [&] {
    if (!keepTriangles) std::vector<std::array<int32_t, 3>>().swap(built.Triangles);
  };
  if (TracesChosenLevels(bands)) {
    const std::vector<long double> levels = ChosenLevels(bands, count, built.Values);
    CheckContourLevels(built.Triangles, built.Values, levels, TTracing::OnlyCutElements);
    checked();
    const auto levelCount = static_cast<int32_t>(levels.size());
    platform::ReportProgress(platform::RunStage::Tracing, 0, levelCount);
    platform::ProcessMessages();
    return FastTraceContours(std::move(*built.Mesh), built.Values, levels,
                             BandColors(bands.Colormap, levelCount, bands.Reverse),
                             platform::RunThreads());
  }
  CheckContourWork(built.Triangles, built.Values, count, TTracing::OnlyCutElements);
  checked();
  // The tracing reports as it goes only once it has done some work.
  platform::ReportProgress(platform::RunStage::Tracing, 0, count);
  platform::ProcessMessages();
  TContourMap map =
      FastCreateContours(std::move(*built.Mesh), built.Values, count, platform::RunThreads());
  if (!IsClassicColors(bands))
    map.Colors = BandColors(bands.Colormap, map.LevelCount(), bands.Reverse);
  return map;
}

TPlotRun FastRun(TFastBuiltMesh built, std::string_view countText, TPlotSize plotSize,
                 TPlotSize keySize, const TBandChoice& bands, const TBlanking& blanking,
                 bool keepTriangles = true) {
  const int32_t count = ReadContourCount(countText);
  const auto triangleCount = std::ssize(built.Triangles);
  TBlankedMap blanked = BlankMap(FastContours(built, count, bands, keepTriangles), blanking);
  std::shared_ptr<const TContourMap> map = std::move(blanked.Map);
  platform::ProcessMessages();

  TPlotRun run;
  run.LineSource = std::move(blanked.Lines);
  const TFastMesh& mesh = *built.Mesh;
  run.MinX = mesh.MinX;
  run.MinY = mesh.MinY;
  run.MaxX = mesh.MaxX;
  run.MaxY = mesh.MaxY;
  built.Mesh.reset();  // the map holds the nodes
  built.Values = {};

  platform::ReportProgress(platform::RunStage::Drawing, 0, 0);
  run.PlotBitmap = NewBitmap(plotSize);
  run.KeyBitmap = NewBitmap(keySize);
  RenderMap(map, run, *run.PlotBitmap);
  platform::ProcessMessages();
  RenderKey(map, *run.KeyBitmap);
  run.Triangles = std::move(built.Triangles);
  run.TriangleCount = triangleCount;
  run.Map = std::move(map);
  return run;
}

}  // namespace

bool IsDefaultBands(const TBandChoice& bands) {
  return !TracesChosenLevels(bands) && IsClassicColors(bands);
}

int32_t ReadContourCount(std::string_view text) {
  long double count = std::trunc(ParseNumber(text));
  if (count < -2147483648.0L || count > 2147483647.0L) platform::RaiseInvalidOp();
  return static_cast<int32_t>(count);
}

TPlotRun PlotContours(const TGridCells& grid, std::string_view countText, TPlotSize plotSize,
                      TPlotSize keySize, TEngine engine, const TBandChoice& bands,
                      const TBlanking& blanking) {
  try {
    if (engine == TEngine::Reference)
      return ReferenceRun(grid, countText, plotSize, keySize, bands, blanking);
    return FastRun(FastBuildMesh(grid, blanking), countText, plotSize, keySize, bands, blanking);
  } catch (const std::bad_alloc&) {
    // Everything the run made is released by now.
    throw EPlotLimitError(kOutOfMemoryMessage);
  }
}

TPlotRun PlotPoints(std::vector<TFloatPoint> points, std::vector<long double> values,
                    std::string_view countText, TPlotSize plotSize, TPlotSize keySize,
                    const TBandChoice& bands, const TBlanking& blanking, bool keepTriangles) {
  try {
    return FastRun(FastBuildMesh(std::move(points), std::move(values), blanking), countText,
                   plotSize, keySize, bands, blanking, keepTriangles);
  } catch (const std::bad_alloc&) {
    throw EPlotLimitError(kOutOfMemoryMessage);
  }
}
