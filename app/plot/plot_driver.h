// One plot run: from the grid and the contour count to the two pictures.
//
// The grid is turned into a mesh and a value list, the count text is read
// and truncated toward zero, the contour set is made, and the map and the key
// are drawn into two new white bitmaps of the requested sizes. The window
// shows the bitmaps; the command line saves them. Any error ends the run by
// an exception with the message the user sees; nothing half-made is returned.
//
// Two engines make the same run:
//  - Fast (the default): FastBuildMesh, FastTriangulate, FastCreateContours
//    and DrawContourMap, on vectors limited only by memory.
//  - Reference: the straightforward code every fast path is checked against
//    (BuildMesh, Triangulate, TMesh, TContours, DrawContours), with its
//    lists' maxima; its contour set is turned into a TContourMap at the end.
// Both give the same run, bit for bit, and the same errors in the same order.
// On either, a count whose work passes the limits of plot_limits.h is refused
// before the contour set is made (the reference engine, which visits every
// element for every level, has one limit more), and running out of memory
// ends the run with EPlotLimitError "Not enough memory to complete this plot".
//
// A run may choose its bands (TBandChoice): a level rule other than the
// count's even levels traces the rule's levels (RuleLevels over the values'
// range), a colour map other than the classic ramp colours the bands
// (BandColors). The default choice runs exactly the steps above.
//
// A run may leave parts of the map blank (TBlanking, blanking_choice.h):
// the triangles are shaped before the mesh is built, the traced map is cut
// to the boundary before anything is drawn from it, and the reference
// engine then draws its map as the fast one does. No blanking, no change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/plot/blanking_choice.h"
#include "app/plot/grid_cells.h"
#include "contours/boundary_lines.h"
#include "contours/contour_map.h"
#include "contours/level_choice.h"
#include "platform/bitmap.h"
#include "render/colormaps.h"
#include "render/key_labels.h"
#include "triangulation/point_lists.h"

enum class TEngine { Fast, Reference };

struct TPlotSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

// Where a map's levels fall and how its bands are coloured.
struct TBandChoice {
  TLevelRule Levels;  // Kind Even: the count text's levels; Range: its count too
  TColormap Colormap = TColormap::Classic;
  bool Reverse = false;
};

// Whether the choice is the default: the count's levels on the classic ramp.
bool IsDefaultBands(const TBandChoice& bands);

struct TPlotRun {
  // The extents of the mesh as built from the grid; they scale the plot.
  long double MinX = 0.0L, MinY = 0.0L, MaxX = 0.0L, MaxY = 0.0L;
  // The triangles as built from the grid (corner indices into the points),
  // as blanking shaped them; none when the run was asked to let them go.
  std::vector<std::array<int32_t, 3>> Triangles;
  // How many there were, kept or not.
  int64_t TriangleCount = 0;
  // The traced contour map, kept for redrawing and exports.
  std::shared_ptr<const TContourMap> Map;
  // Where its contour lines come from (cut to a boundary: the map before the cut).
  TLineSource LineSource;
  std::unique_ptr<platform::TBitmap> PlotBitmap;
  // The key as specified: labels too wide for it are cut at its edge. The
  // window and the command line show DrawFittedKey's key of Map instead.
  std::unique_ptr<platform::TBitmap> KeyBitmap;
};

// The contour count typed as text: ParseNumber, then truncation toward zero
// to a 32-bit integer ("Invalid floating point operation" outside its range).
int32_t ReadContourCount(std::string_view text);

// Runs the whole plot with the given engine.
TPlotRun PlotContours(const TGridCells& grid, std::string_view countText, TPlotSize plotSize,
                      TPlotSize keySize, TEngine engine = TEngine::Fast,
                      const TBandChoice& bands = {}, const TBlanking& blanking = {});

// The fast engine's run from points and values already read (a data file's,
// without grid cells): the same run as PlotContours of a grid holding them.
// A caller that reads only the map passes keepTriangles false: the run lets
// the triangles go once its checks have read them, before it traces, which
// is when it holds the most memory.
TPlotRun PlotPoints(std::vector<TFloatPoint> points, std::vector<long double> values,
                    std::string_view countText, TPlotSize plotSize, TPlotSize keySize,
                    const TBandChoice& bands = {}, const TBlanking& blanking = {},
                    bool keepTriangles = true);
