// "contourplot render": the plot run without a window, for scripts and for
// checking the program.
//
//   contourplot render [DATA] [--levels TEXT] [--size WxH] [--output PLOT.png]
//                      [--picture PICTURE.png] [--key KEY.png] [--export-mesh MESH.json]
//                      [--decimal-comma | --decimal-point]
//                      [--columns X,Y,VALUE] [--skip-bad-lines]
//                      [--engine fast|reference] [--threads N]
//                      [--levels-nice N | --interval STEP [--base B] |
//                       --levels-at LIST | --range MIN:MAX]
//                      [--colormap NAME] [--reverse]
//                      [--export-bands FILE] [--export-lines FILE] [--crs CRS]
//                      [--layer NAME] [--value-field NAME]
//
// --columns takes X, Y and the value from any three fields of DATA, by
// position or header text; --skip-bad-lines passes over lines that are not
// points, naming them on the error stream ("skipped 3 lines: 102, 206,
// 331"). A run whose points give no triangle writes its empty pictures and
// warns that all points lie on one line.
//
// Pictures are PNG, SVG or PDF after the name's ending (picture_export.h),
// any other ending a usage error: --output the map alone (the window's plot
// box), --key the key, --picture the map with its key beside it, the file
// the window's File > Export picture writes. A failed run prints its message and, where the
// cause is known, a hint on a second line (run_failure.h).
// The level rules and colour maps of map_options.h choose the bands; a
// bad list, step or range and an unknown colour map are usage errors.
// The points come from DATA (see data_file.h) or are the window's five
// default points; the run is the window's "Create" (PlotContours) with the
// key at its fixed size, on the fast engine unless --engine reference asks
// for the straightforward one (the same results, slowly and with its
// limits). Only the files asked for are written, all of them or none (see
// save_file_set.h): each is first written under a temporary name in its
// folder, and they are renamed into place only when all are complete.
// Errors of the run are reported on the error stream with the window's
// messages. --threads N reads DATA, triangulates, traces and draws on N threads (default:
// every processor; 1 reads line by line and runs every stage on one thread),
// with the same results and errors whatever N.
//
// Exit status: 0 done, 1 the run or writing a file failed, 2 the arguments
// are wrong or ask for no file at all (the synopsis and a pointer to --help
// follow the error).
// --export-bands and --export-lines write the band polygons and level lines
// as GIS or CAD files (gis_export.h) in the CRS --crs names, else the one a
// GIS data file brings (gis_points.h: --layer, --value-field).
// Drawing text needs a QGuiApplication; the caller provides it.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/blanking_options.h"
#include "app/cli/map_options.h"
#include "app/files/data_file.h"
#include "app/plot/plot_driver.h"
#include "platform/processor_count.h"
#include "render/picture_sizes.h"

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr TPlotSize kDefaultPlotSize = {kDefaultPlotWidth, kDefaultPlotHeight};
// The command line draws its pictures from the run's map (WritePicture), not
// from the bitmaps a run draws for the window: it asks for none.
inline constexpr TPlotSize kNoBitmap = {0, 0};

// Arguments that do not make a valid command.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRenderOptions {
  std::string DataPath;  // empty: the default points
  std::string Levels = "9";
  TPlotSize PlotSize = kDefaultPlotSize;
  std::string PlotPath;  // empty: not written
  std::string KeyPath;
  std::string PicturePath;  // the map with its key beside it
  std::string MeshPath;
  // How DATA writes its decimals: detected unless --decimal-comma or
  // --decimal-point says.
  TDecimalMark DecimalMark = TDecimalMark::Detect;
  std::vector<std::string> Columns;  // empty: the first three fields
  bool SkipBadLines = false;
  TEngine Engine = TEngine::Fast;
  int32_t Threads = platform::ProcessorCount();
  TMapOptions Map;  // the bands' levels and colours among them
  TBlanking Blanking;
  // GIS: the band polygons and level lines out (gis_export.h), the CRS they
  // carry, and the layer and value field of a GIS data file (gis_points.h).
  std::string BandsPath;
  std::string LinesPath;
  std::string Crs;     // as given; empty: the data's own, if any
  std::string CrsWkt;  // Crs read by GDAL
  std::string Layer;
  std::string ValueField;
  bool Help = false;
};

// Options may be given as "--name VALUE" or "--name=VALUE"; after "--"
// every argument is DATA. Throws EUsageError.
TRenderOptions ParseRenderArguments(const std::vector<std::string>& args);

// "WxH" with both sides 1 .. kMaxPlotSide; throws EUsageError.
TPlotSize ParsePlotSize(const std::string& text);

// "fast" or "reference"; throws EUsageError.
TEngine ParseEngine(const std::string& text);

inline constexpr int32_t kMaxThreads = 256;
// A whole number of threads, 1 .. kMaxThreads; throws EUsageError.
int32_t ParseThreads(const std::string& text);

std::string RenderUsage();
// The usage's opening lines: the synopsis alone.
std::string RenderSynopsis();

inline constexpr std::string_view kOnOneLineWarning =
    "all points lie on one line: the map is empty";

// Runs the command; args are the arguments after "render". Returns the exit
// status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
