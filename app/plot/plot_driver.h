// One plot run: from the grid and the contour count to the two pictures.
//
// The grid is turned into a mesh and a value list, the count text is read
// and truncated toward zero, the contour set is made, and the map and the key
// are drawn into two new white bitmaps of the requested sizes. The window
// shows the bitmaps; the command line saves them. Any error ends the run by
// an exception with the message the user sees; nothing half-made is returned.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/plot/grid_cells.h"
#include "containers/lists.h"
#include "contours/contours.h"
#include "mesh/mesh.h"
#include "platform/bitmap.h"

// The key labels: fixed-point, at most five significant digits, three
// digits after the decimal separator.
inline constexpr int32_t kKeyPrecision = 5;
inline constexpr int32_t kKeyDigits = 3;

struct TPlotSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

struct TPlotRun {
  std::unique_ptr<TMesh> Mesh;             // as built from the grid: one element per triangle
  std::unique_ptr<TExtendedList> Values;   // value i belongs to node i of Mesh
  std::unique_ptr<TContours> Contours;     // kept only when asked for
  std::unique_ptr<platform::TBitmap> PlotBitmap;
  std::unique_ptr<platform::TBitmap> KeyBitmap;
};

// The contour count typed as text: ParseNumber, then truncation toward zero
// to a 32-bit integer ("Invalid floating point operation" outside its range).
int32_t ReadContourCount(std::string_view text);

// Runs the whole plot. The contour set is freed once the key is drawn unless
// keepContours asks to hand it back. A count whose work passes the limits of
// plot_limits.h is refused before the contour set is made, and running out of
// memory ends the run with EPlotLimitError "Not enough memory to complete
// this plot".
TPlotRun PlotContours(const TGridCells& grid, std::string_view countText, TPlotSize plotSize,
                      TPlotSize keySize, bool keepContours = false);
