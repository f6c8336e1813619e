/*
 * Carries the render command from its arguments to the files it writes. RunCommandLine has
 * ParseRenderArguments fill a TRenderOptions, deals with --help and with a call that names no
 * output, and otherwise hands over to Render, which reads the data, plots it and puts the outputs
 * into one TSaveFileSet. Failures travel as exceptions and become exit statuses only in
 * RunCommandLine, where an EUsageError from either stage gives kExitUsage. Both stages walk the
 * same option tables, so the path checked during parsing is the one written later.
 */
#include "app/cli/command_line.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <charconv>
#include <exception>
#include <new>
#include <string_view>

#include "app/files/data_column_titles.h"
#include "app/files/data_file.h"
#include "app/files/gis_crs.h"
#include "app/files/gis_export.h"
#include "app/files/gis_plugin.h"
#include "app/files/gis_points.h"
#include "app/files/mesh_export.h"
#include "app/files/picture_export.h"
#include "app/files/save_file_set.h"
#include "app/plot/plot_limits.h"
#include "app/plot/run_failure.h"
#include "render/index_levels.h"
#include "render/map_overlay.h"

namespace {

// The options that take a value, and where the value goes.
using TOptionField = std::string TRenderOptions::*;
// A row ties a name to a member of TRenderOptions through a pointer to member, so the parser
// stores the value with options.*option.Field and needs no branch for each option.
struct TValueOption {
  std::string_view Name;
  TOptionField Field;
};
// The parser keeps these values as plain text. Whatever has to be converted at once, such as
// --size or --threads, has a branch of its own there and does not belong in this table.
constexpr TValueOption kValueOptions[] = {
    {"--levels", &TRenderOptions::Levels},
    {"--output", &TRenderOptions::PlotPath},
    {"--key", &TRenderOptions::KeyPath},
    {"--export-mesh", &TRenderOptions::MeshPath},
    {"--picture", &TRenderOptions::PicturePath},
    {"--export-bands", &TRenderOptions::BandsPath},
    {"--export-lines", &TRenderOptions::LinesPath},
    {"--crs", &TRenderOptions::Crs},
    {"--layer", &TRenderOptions::Layer},
    {"--value-field", &TRenderOptions::ValueField},
};

// The GIS exports, and whether each writes the lines (else the bands).
struct TGisOption {
  std::string_view Name;
  TOptionField Field;
  bool Lines;
};
const TGisOption kGisOptions[] = {
    {"--export-bands", &TRenderOptions::BandsPath, false},
    {"--export-lines", &TRenderOptions::LinesPath, true},
};

// The picture options, and what each writes.
struct TPictureOption {
  std::string_view Name;
  TOptionField Field;
  TPictureParts Parts;
};
// Parsing goes through these rows to check the endings and Render to write the files, so a new row
// is covered by both. Its name must stand in kValueOptions too, or the parser calls it unknown.
constexpr TPictureOption kPictureOptions[] = {
    {"--output", &TRenderOptions::PlotPath, TPictureParts::Map},
    {"--key", &TRenderOptions::KeyPath, TPictureParts::Key},
    {"--picture", &TRenderOptions::PicturePath, TPictureParts::MapAndKey},
};

// Takes the whole text, not just the side at fault, so that the message quotes what was typed.
[[noreturn]] void BadSize(const std::string& text) {
  throw EUsageError("bad --size '" + text + "': expected WxH, each side 1 to " +
                    std::to_string(kMaxPlotSide));
}

// A side of the plot: digits only, within 1 .. kMaxPlotSide.
int32_t ParseSide(std::string_view side, const std::string& text) {
  int32_t pixels = 0;
  // from_chars stops at the first character that does not fit, so end must have reached the end of
  // the side: 800px reads as 800 with px left over and is refused. A leading plus sign or blank
  // does not parse, a number too large for int32_t comes back as an error, and a negative one
  // fails the lower limit.
  const auto [end, error] = std::from_chars(side.data(), side.data() + side.size(), pixels);
  if (side.empty() || error != std::errc() || end != side.data() + side.size() || pixels < 1 ||
      pixels > kMaxPlotSide)
    BadSize(text);
  return pixels;
}

// A print resolution scales the picture's pixels: each side stays within
// kMaxPlotSide (the key column's hundred-odd pixels aside).
void RefuseOversizedPicture(const TRenderOptions& options) {
  const int32_t dpi = options.Map.Style.Dpi;
  // Without a print resolution nothing is scaled, so there is nothing to check here.
  if (dpi <= 0) return;
  // Held in 64 bits so that the product with dpi below does not overflow.
  const int64_t side = std::max(options.PlotSize.Width, options.PlotSize.Height);
  // Pixels at 96 to the inch are scaled to dpi, and the added 95 rounds the division up. A side of
  // 801 at 300 dpi gives 240300 + 95 = 240395, and divided by 96 that is 2504, where the exact
  // value is 2503.125.
  const int64_t scaled = (side * dpi + 95) / 96;
  if (scaled > kMaxPlotSide)
    throw EUsageError("bad --dpi '" + std::to_string(dpi) + "': the map would be " +
                      std::to_string(scaled) + " pixels across, more than " +
                      std::to_string(kMaxPlotSide) + "; choose a smaller --size or --dpi");
}

void WritePictureFile(TSaveFileSet& files, const std::string& path, const TPictureSource& source,
                      TPictureParts parts) {
  // The callback captures by reference, parts included, so it has to run before this function
  // returns. The format is worked out from the ending again; the parser has already refused
  // picture names for which that fails.
  files.Write(path, [&](QIODevice& file) {
    return WritePicture(file, source, parts, PictureFormatOf(path));
  });
}

// The inner call, with a run and a function that takes chunks, is another overload and not a
// recursion. The mesh goes to the file piece by piece, without one large string being built here.
void WriteMeshJson(TSaveFileSet& files, const std::string& path, const TPlotRun& run) {
  files.Write(path, [&](QIODevice& file) {
    // A failed write is remembered by the file and fails the set.
    WriteMeshJson(run, [&file](std::string_view chunk) {
      // A string_view promises no terminating zero, so the length has to go with the pointer.
      file.write(chunk.data(), static_cast<qint64>(chunk.size()));
    });
    return true;
  });
}

// A failed run's message, with the hint that explains it on a second line.
class ERunFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file with more fields than a point names the option that chooses them.
class EWideFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs a reader and hands its result through, whatever its type, so one wrapper serves both the
// points and the grid cells. An error that carries a field count is turned into an EWideFile whose
// second line suggests the last field as the value: for 5 fields it reads --columns 1,2,5.
template <typename Reader>
auto ReadData(Reader&& read) {
  try {
    return read();
  } catch (const EDataFileError& error) {
    // Zero means that no field count came with the error, so there is nothing to suggest. The bare
    // throw passes on the original object with its type intact.
    if (error.Fields == 0) throw;
    throw EWideFile(error.what() +
                    std::string("\nchoose X, Y and the value with --columns, e.g. --columns 1,2,") +
                    std::to_string(error.Fields));
  }
}

TBandChoice BandsOf(const TMapOptions& map) { return {map.Levels, map.Colormap, map.Reverse}; }

// A GIS export that cannot be written as asked: a usage error found once
// the data's CRS is known.
void RefuseKmlWithoutCrs(const TRenderOptions& options, const std::string& crs) {
  // Only a missing CRS is refused here; which one it is plays no part. The parser calls this early
  // for data that is not a GIS file, and Render calls it again once it has settled on the CRS to
  // use.
  if (!crs.empty()) return;
  for (const TGisOption& option : kGisOptions) {
    const std::string& path = options.*option.Field;
    if (!path.empty() && NeedsCrs(GisFormatOf(path)))
      throw EUsageError(std::string(option.Name) + " '" + path +
                        "': KML holds longitude and latitude: give the data's CRS with --crs");
  }
}

// Whether the chosen layers draw anything over the bands.
bool OverlaysMap(const TMapStyle& style) {
  // The answer decides two things: whether RunOverlay builds anything, and whether Render keeps
  // the triangles after the run. A new layer has to be added here to get either.
  return style.Lines || style.Labels || style.Points || style.Mesh || style.Hull;
}

// What the chosen layers over the bands draw from; the run outlives the
// pictures, so its triangles are lent, not copied.

std::shared_ptr<const TMapOverlay> RunOverlay(const TPlotRun& run, const TMapOptions& map) {
  const TMapStyle& style = map.Style;
  // The null pointer stands for no layers at all. RunLines accepts it and then makes the lines
  // from the run.
  if (!OverlaysMap(style)) return nullptr;
  TMapOverlay overlay;
  // This is shared_ptr's aliasing constructor with an empty owner: the pointer counts no
  // references and deletes nothing. The list must therefore be neither destroyed nor emptied while
  // the overlay is in use, and Render drops it only when there is no overlay.
  overlay.Triangles = std::shared_ptr<const TTriangleList>(std::shared_ptr<void>(), &run.Triangles);
  overlay.LineSource = run.LineSource;
  return std::make_shared<const TMapOverlay>(
      CompleteOverlay(std::move(overlay), *run.Map, style, map.Levels));
}

// The run's lines as the picture draws them: the overlay's when it made them.
TMapLines RunLines(const TPlotRun& run, const TMapOverlay* overlay) {
  // Lines and map go back as a pair because the export needs both. Reusing the overlay's lines
  // saves making them a second time when --lines and --export-lines are given together.
  if (overlay && overlay->Lines)
    return {overlay->LineMap ? overlay->LineMap : run.Map, overlay->Lines};
  return MapLines(run.Map, run.LineSource);
}

// Reads, plots and writes for options that have been through ParseRenderArguments. Progress is not
// returned: notes and warnings go to err, and a failure leaves as an exception. The thread count
// is set first so that it holds for the reading as well as for the plotting and drawing.
void Render(const TRenderOptions& options, std::ostream& err) {
  platform::SetRunThreads(options.Threads);
  TPlotRun run;
  // Tells which of two ways the data takes. With a data file and the fast engine, numbers go to
  // PlotPoints; the default points and the reference engine go through text cells to PlotContours.
  const bool points = !options.DataPath.empty() && options.Engine == TEngine::Fast;
  // A GIS file's points come as the text of a data file with decimal points.
  const bool gis = !options.DataPath.empty() && IsGisDataPath(options.DataPath);
  const TGisPointsText gisPoints =
      gis ? ReadGisPoints(options.DataPath, {options.Layer, options.ValueField}) : TGisPointsText{};
  // A CRS given with --crs goes before the one the data brings. Crs is the text as typed and
  // CrsWkt what the parser made of it, so the test looks at one and the result comes from the
  // other.
  const std::string crs = options.Crs.empty() ? gisPoints.CrsWkt : options.CrsWkt;
  // Comes as soon as the CRS is known, so that an export that cannot be written is refused before
  // the plotting starts.
  RefuseKmlWithoutCrs(options, crs);
  // Text made from a GIS file has a fixed form, so it is read with decimal points, no column
  // choice and no skipping of bad lines, whatever the options say. --columns does not get this far
  // with a GIS file, as the parser refuses it.
  const TDataReadOptions reading =
      gis ? TDataReadOptions{TDecimalMark::Point, {}, false, options.Threads}
          : TDataReadOptions{options.DecimalMark, options.Columns, options.SkipBadLines,
                             options.Threads};
  // A function rather than a value because the cells may be wanted at two places: for the grid
  // before the run, and for explaining a failed run that started from points. The second use
  // passes nullptr, since the skipped lines have been reported by then.
  auto readCells = [&](TSkippedLines* skippedLines) {
    return gis ? ReadDataText(gisPoints.Text, options.DataPath, reading, skippedLines)
               : ReadDataFile(options.DataPath, reading, skippedLines);
  };
  // The lines are drawn or exported once: with a boundary, the run clips
  // any it needs beside the cut rather than keeping the whole map for them.
  TBlanking blanking = options.Blanking;
  const TMapStyle& style = options.Map.Style;
  // Set on the copy, so options.Blanking stays as parsed for the ShapesTriangles test further
  // down. Labels count too, as they are placed along the lines even when the lines themselves are
  // not drawn.
  blanking.Lines = style.Lines || style.Labels || !options.LinesPath.empty()
                       ? TBlanking::TLines::MakeWithRun
                       : TBlanking::TLines::None;
  // At most one of the two reads below fills this: the one for data when points is set, otherwise
  // the one for the grid.
  TSkippedLines skipped;
  // The file's numbers go straight to the fast engine, without grid cells.
  TDataPoints data =
      !points ? TDataPoints{}
      : gis   ? ReadDataPointsText(gisPoints.Text, options.DataPath, TDecimalMark::Point)
              : ReadData([&] { return ReadDataPoints(options.DataPath, reading, &skipped); });
  // With points set, this grid is only a filler: the run does not get it, and a failure is
  // explained from a fresh read instead. Otherwise it holds the whole input, either the file's
  // cells or the default ones.
  const TStringCells grid = points ? TStringCells(3, 0, 0, 1)
                            : options.DataPath.empty()
                                ? DefaultDataCells()
                                : ReadData([&] { return readCells(&skipped); });
  // Printed before the run, so the skipped lines are named even when the run then fails.
  if (skipped.Count > 0)
    err << "skipped " << skipped.Count << (skipped.Count == 1 ? " line: " : " lines: ")
        << SkippedLinesText(skipped) << '\n';
  // Only an overlay or a mesh export reads the triangles after the run.
  const bool readsTriangles = OverlaysMap(style) || !options.MeshPath.empty();
  try {
    // The points and values are moved into the run, so data must not be used after this call. Both
    // ways pass kNoBitmap, because the pictures are drawn later, from source.
    if (points)
      run = PlotPoints(std::move(data.Points), std::move(data.Values), options.Levels, kNoBitmap,
                       kNoBitmap, BandsOf(options.Map), blanking, readsTriangles);
    else
      run = PlotContours(grid, options.Levels, kNoBitmap, kNoBitmap, options.Engine,
                         BandsOf(options.Map), blanking);
  } catch (const std::bad_alloc&) {
    // Passed on as it is: an explanation would mean reading the data once more with memory already
    // short, and RunCommandLine has a message of its own for this case.
    throw;
  } catch (const std::exception& error) {
    // The explanation looks at the data as grid cells: read again for it.
    const std::string hint =
        ExplainRunFailure(points ? readCells(nullptr) : grid, options.Levels, error.what()).Hint;
    // The inner parentheses matter: they join the line break and the hint into a std::string
    // first. Without them the expression would add two C strings, which does not compile.
    throw ERunFailure(hint.empty() ? error.what() : error.what() + ("\n" + hint));
  }
  // A map without triangles is put down to the points only when ShapesTriangles says that the
  // blanking options had no part in it. Otherwise the second test applies, and an empty map is put
  // down to the blanking. Neither warning ends the run, and the files are still written.
  if (run.TriangleCount == 0 && !ShapesTriangles(options.Blanking))
    err << "warning: " << kOnOneLineWarning << '\n';
  else if (run.Map->Elements.empty())
    err << "warning: the blanking leaves nothing of the map to draw\n";
  // Everything is computed before the first file is written, and the files
  // appear together or not at all, so a failure leaves no file behind.
  TPictureSource source{
      run.Map,
      run.MinX,
      run.MinY,
      run.MaxX,
      run.MaxY,
      QSize(options.PlotSize.Width, options.PlotSize.Height),
      style,
      ClassicLayout(style) ? TAxisTitles{} : DataColumnTitles(options.DataPath, options.Columns)};
  source.Overlay = RunOverlay(run, options.Map);
  // Swapping with a temporary releases the list's storage before the pictures are drawn. The
  // condition also guards the overlay, which points into this list: when readsTriangles is false,
  // RunOverlay has returned null.
  if (!readsTriangles) TTriangleList().swap(run.Triangles);  // the pictures draw without them
  TSaveFileSet files;
  for (const TPictureOption& option : kPictureOptions)
    if (!(options.*option.Field).empty())
      WritePictureFile(files, options.*option.Field, source, option.Parts);
  if (!options.MeshPath.empty()) WriteMeshJson(files, options.MeshPath, run);
  // The crs used here is the one settled above, which may have come from the data, and not the
  // text of --crs.
  const TGisExportOptions gisOptions{
      crs, options.Map.Style.IndexEvery,
      FirstIndexLevel(run.Map->Levels, options.Map.Style.IndexEvery, options.Map.Levels)};
  for (const TGisOption& option : kGisOptions) {
    const std::string& path = options.*option.Field;
    if (path.empty()) continue;
    if (!option.Lines) {
      WriteBandsFile(files, path, *run.Map, gisOptions);
      continue;
    }
    // The map is taken from lines and not from run, because the overlay may have made its lines on
    // a LineMap of its own. This is reached only for --export-lines, so without that option no
    // lines are made for an export.
    const TMapLines lines = RunLines(run, source.Overlay.get());
    WriteLinesFile(files, path, *lines.Map, *lines.Lines, gisOptions);
  }
  // Has to stay the last step: an exception from a writer above skips it, and a file added after
  // it would not belong to the set.
  files.Commit();
}

}  // namespace

// Splits at the first x or X and leaves the checks to ParseSide. 800x600 gives 800 and 600. In
// 800x600x2 the second side is 600x2, which is refused for its trailing characters, and 800x
// leaves an empty second side, which is refused as well.
TPlotSize ParsePlotSize(const std::string& text) {
  const size_t times = text.find_first_of("xX");
  if (times == std::string::npos) BadSize(text);
  const std::string_view view(text);
  return {ParseSide(view.substr(0, times), text), ParseSide(view.substr(times + 1), text)};
}

// The comparison is exact, so Fast or an empty value is refused.
TEngine ParseEngine(const std::string& text) {
  if (text == "fast") return TEngine::Fast;
  if (text == "reference") return TEngine::Reference;
  throw EUsageError("bad --engine '" + text + "': expected fast or reference");
}

int32_t ParseThreads(const std::string& text) {
  int32_t threads = 0;
  // The same test as in ParseSide: the whole text has to be the number, so 4x fails. Zero is
  // refused too; to get the default number of threads, the option is left out.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || threads < 1 ||
      threads > kMaxThreads)
    throw EUsageError("bad --threads '" + text + "': expected a whole number from 1 to " +
                      std::to_string(kMaxThreads));
  return threads;
}

// Works in passes: ParseMapArguments takes its options out first, ParseBlankingArguments takes its
// own from what is left, and the loop reads the remainder. Checks that need more than one option
// wait until after the loop, so they do not depend on the order of the arguments. An option
// repeated within the loop replaces the earlier value, while a second data file is an error.
TRenderOptions ParseRenderArguments(const std::vector<std::string>& allArgs) {
  TRenderOptions options;
  TMapArguments map = ParseMapArguments(allArgs);
  if (!map.Error.empty()) throw EUsageError(map.Error);
  options.Map = std::move(map.Options);
  TBlankingArguments blanking = ParseBlankingArguments(map.Rest);
  if (!blanking.Error.empty()) throw EUsageError(blanking.Error);
  options.Blanking = std::move(blanking.Blanking);
  // A reference into blanking, which therefore has to live as long as the loop.
  const std::vector<std::string>& args = blanking.Rest;
  bool dataSet = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone dash is too short to be an option and so counts as a data file name. After --
    // everything does, so -- -odd.csv reads the file -odd.csv.
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      if (dataSet)
        throw EUsageError("more than one data file: '" + options.DataPath + "' and '" + arg + "'");
      options.DataPath = arg;
      dataSet = true;
      // Refused because Render takes an empty DataPath to mean the default points, and would draw
      // those instead of reporting the missing name.
      if (arg.empty()) throw EUsageError("empty data file name");
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a wrong argument beside --help is still reported as an error and the
      // help is not shown.
      options.Help = true;
      continue;
    }
    if (arg == "--skip-bad-lines") {
      options.SkipBadLines = true;
      continue;
    }
    if (arg == "--decimal-comma" || arg == "--decimal-point") {
      options.DecimalMark = arg == "--decimal-comma" ? TDecimalMark::Comma : TDecimalMark::Point;
      continue;
    }
    // Both --size=800x600 and --size 800x600 are understood. Without an equals sign find returns
    // npos, and substr then takes the whole argument as the name. Only the first sign splits, so
    // --crs=+proj=utm keeps +proj=utm as its value.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Advances i, so the loop does not see the value as an argument of its own. The next
      // argument is taken whatever it looks like: --output --key makes --key the file name.
      value = args[++i];
    } else {
      throw EUsageError("option " + name + " needs a value");
    }
    if (name == "--size") {
      options.PlotSize = ParsePlotSize(value);
      continue;
    }
    if (name == "--columns") {
      try {
        options.Columns = ParseColumnChoice(value);
      } catch (const std::invalid_argument& error) {
        // Turned into an EUsageError because RunCommandLine does not catch std::invalid_argument
        // from the parser.
        throw EUsageError("bad --columns '" + value + "': " + error.what());
      }
      continue;
    }
    if (name == "--engine") {
      options.Engine = ParseEngine(value);
      continue;
    }
    if (name == "--threads") {
      options.Threads = ParseThreads(value);
      continue;
    }
    bool known = false;
    for (const TValueOption& option : kValueOptions) {
      if (name != option.Name) continue;
      // For a path, an empty value as in --output= has the same effect as leaving the option out,
      // since later steps test the field for being empty.
      options.*option.Field = value;
      known = true;
    }
    if (!known) throw EUsageError("unknown option '" + name + "'");
  }
  // Waits until here because --dpi arrives with the map options and --size only in the loop.
  RefuseOversizedPicture(options);
  for (const TPictureOption& option : kPictureOptions) {
    const std::string& path = options.*option.Field;
    if (path.empty()) continue;
    try {
      // The result is dropped; the call is made only to see whether it throws. That way a wrong
      // ending is reported before any data is read.
      PictureFormatOf(path);
    } catch (const EPictureFormatError&) {
      throw EUsageError(std::string(option.Name) + " '" + path +
                        "': the name must end in .png, .svg or .pdf");
    }
  }
  for (const TGisOption& option : kGisOptions) {
    const std::string& path = options.*option.Field;
    if (path.empty()) continue;
    try {
      GisFormatOf(path);
    } catch (const EGisFormatError&) {
      throw EUsageError(std::string(option.Name) + " '" + path + "': the name must end in " +
                        kGisEndings);
    }
  }
  if (!options.Crs.empty()) {
    try {
      // Converted while parsing so that a bad CRS counts as a wrong argument. An EGisUnavailable
      // is not caught here, and RunCommandLine gives it kExitFailure instead.
      options.CrsWkt = CrsWkt(options.Crs);
    } catch (const ECrsError& error) {
      throw EUsageError(error.what());
    }
  }
  const bool gisData = IsGisDataPath(options.DataPath);
  // Refused rather than passed over: Render hands these two only to ReadGisPoints, so with other
  // data they would have no effect.
  if (!gisData && (!options.Layer.empty() || !options.ValueField.empty()))
    throw EUsageError("--layer and --value-field choose from a GIS data file (" +
                      std::string(".gpkg, .shp, .geojson, .json, .kml or .gml") + ")");
  if (gisData && !options.Columns.empty())
    throw EUsageError(
        "--columns is for text data files: choose a GIS file's value with "
        "--value-field");
  // KML without a CRS can be refused now unless the data may bring one.
  if (!gisData && options.Crs.empty()) RefuseKmlWithoutCrs(options, {});
  return options;
}

// Printed on its own after a wrong argument and as the head of the full help, so both show the
// same list.
std::string RenderSynopsis() {
  return "Usage: contourplot render [DATA] [--levels TEXT] [--size WxH] [--output PLOT.png]\n"
         "                          [--picture PICTURE.png] [--key KEY.png] [--export-mesh "
         "MESH.json]\n"
         "                          [--decimal-comma | --decimal-point]\n"
         "                          [--columns X,Y,VALUE] [--skip-bad-lines]\n"
         "                          [--engine fast|reference] [--threads N]\n"
         "                          [--levels-nice N | --interval STEP [--base B] |\n"
         "                           --levels-at LIST | --range MIN:MAX]\n"
         "                          [--colormap NAME] [--reverse]\n"
         "                          [--aspect equal|fill] [--axes] [--xlabel TEXT]\n"
         "                          [--ylabel TEXT] [--title TEXT] [--units TEXT] [--dpi N]\n"
         "                          [--blank-longer-than L] [--boundary FILE] [--fill-hull]\n"
         "                          [--export-bands FILE] [--export-lines FILE] [--crs CRS]\n"
         "                          [--layer NAME] [--value-field NAME]\n"

         "                          [--lines [--index-every K]] [--labels]\n"
         "                          [--points] [--mesh] [--hull]\n";
}

// The colour map names are asked for when the text is built, but the defaults and limits, such as
// 337x384 or 24 to 2400, are plain text here. A change to one of them in the code has to be
// repeated by hand.
std::string RenderUsage() {
  return RenderSynopsis() +
         "\n"
         "Draws the filled contour map of DATA, or of the five default points, without\n"
         "opening the window. At least one of --output, --picture, --key and --export-mesh\n"
         "is needed.\n"
         "\n"
         "  DATA                     text file, one point per line: X, Y and the value,\n"
         "                           separated by commas, semicolons, tabs or blanks; with\n"
         "                           decimal commas only by semicolons, tabs or blanks. Blank\n"
         "                           lines are skipped; the first line is a header when its\n"
         "                           first field is not a number.\n"
         "  --decimal-comma          DATA writes decimal commas (1,5); --decimal-point: decimal\n"
         "                           points. Without either, DATA is read with decimal points\n"
         "                           and, when that fails, with decimal commas.\n"
         "  --columns X,Y,VALUE      the fields of DATA that hold X, Y and the value, by\n"
         "                           position from 1 or by the header's text\n"
         "                           e.g. --columns 2,3,5 or --columns Easting,Northing,Height\n"
         "  --skip-bad-lines         pass over lines that are not points, naming them on\n"
         "                           standard error, instead of refusing DATA\n"
         "  --levels TEXT            number of contour levels, read like the window's edit box\n"
         "                           (default 9)                     e.g. --levels 12\n"
         "  --levels-nice N          about N levels on a round step (1, 2, 2.5 or 5 x 10^n)\n"
         "                                                           e.g. --levels-nice 10\n"
         "  --interval STEP          a level at every multiple of STEP counted from --base B\n"
         "  --base B                 (default 0) within the data     e.g. --interval 400\n"
         "  --levels-at LIST         exactly these levels, ascending, separated by commas\n"
         "                                                           e.g. --levels-at 0,50,200\n"
         "  --range MIN:MAX          --levels evenly spaced levels between MIN and MAX\n"
         "                           instead of the data's lowest and highest values\n"
         "                                                           e.g. --range 0:1000\n"
         "  --colormap NAME          the bands' colours (default classic, blue to red):\n"
         "                           " +
         ColormapNameList() +
         "\n"
         "                                                           e.g. --colormap viridis\n"
         "  --reverse                the colour map's colours the other way round\n"
         "  --aspect equal|fill      equal: one unit of X and of Y the same length, the map\n"
         "                           centred in its box with white margins; fill (the\n"
         "                           default): the map stretched over its box\n"
         "  --axes                   a frame around the map with ticks on round values,\n"
         "                           their numbers written in full, and the axis titles\n"
         "  --xlabel TEXT            the X axis's title (default: DATA's header, or X);\n"
         "                           turns the axes on               e.g. --xlabel Easting\n"
         "  --ylabel TEXT            the Y axis's title likewise     e.g. --ylabel Northing\n"
         "  --title TEXT             a title centred above the map   e.g. --title \"Survey\"\n"
         "  --units TEXT             the key's title                 e.g. --units \"Height (m)\"\n"
         "  --dpi N                  print resolution of --picture and --output, 24 to 2400:\n"
         "                           PNG gets N/96 times the pixels and records N dots per\n"
         "                           inch, SVG and PDF keep the size on paper\n"
         "                                                           e.g. --dpi 300\n"
         "  --blank-longer-than L    leave blank the triangles with an edge longer than L\n"
         "                           (in data units), where no data was measured\n"
         "                           e.g. --blank-longer-than 250\n"
         "  --boundary FILE          show only the map inside the polygons of FILE, cut along\n"
         "                           them: GeoJSON (Polygon, MultiPolygon) or text, one x,y\n"
         "                           point per line, a blank line between rings, the first\n"
         "                           ring the outline and the rest its holes\n"
         "                           e.g. --boundary site.geojson\n"
         "  --fill-hull              triangulate the whole convex hull of the points: the\n"
         "                           thin triangles along its edge are otherwise left out\n"
         "  --lines                  every level as a thin dark line over the bands\n"
         "  --index-every K          every K-th line thicker (K from 2), counted from the\n"
         "                           multiples of K steps from --base with --interval,\n"
         "                           else from the first level       e.g. --index-every 5\n"
         "  --labels                 level values along the lines, upright, where a line\n"
         "                           runs straight; with --index-every on index lines only\n"
         "  --points                 a dot at every data point\n"
         "  --mesh                   the triangles' edges\n"
         "  --hull                   the outline of the triangulated area\n"
         "  --size WxH               size of the map in pixels (default 337x384); the key is\n"
         "                           always 111x271                  e.g. --size 800x600\n"
         "  --output PLOT.png        write the map alone, without its key\n"
         "                                                           e.g. --output map.svg\n"
         "  --picture PICTURE.png    write the map with its key beside it, as the window's\n"
         "                           File > Export picture does      e.g. --picture map.pdf\n"
         "                           With any of --aspect equal, --axes, --xlabel, --ylabel,\n"
         "                           --title, --units, --dpi the key is a bar beside the map\n"
         "                           with the data's lowest and highest values at its ends\n"
         "                           and as many levels labelled as can be read\n"
         "  --key KEY.png            write the colour key            e.g. --key key.png\n"
         "  --export-mesh MESH.json  write the triangulation and the traced contour set\n"
         "                                                           e.g. --export-mesh mesh.json\n"
         "  --export-bands FILE      write the bands as polygons with their fields band,\n"
         "                           lower, upper and color  e.g. --export-bands bands.gpkg\n"
         "  --export-lines FILE      write every level's line with its field level (and\n"
         "                           index with index lines)  e.g. --export-lines lines.shp\n"
         "  --crs CRS                the coordinate reference system written into the\n"
         "                           exports: EPSG:n, WKT or PROJ text (default: the GIS\n"
         "                           data file's own, if any)        e.g. --crs EPSG:32633\n"
         "  --layer NAME             the layer of a GIS data file to read (default: the\n"
         "                           first layer of points)          e.g. --layer wells\n"
         "  --value-field NAME       the field of a GIS data file that holds the value\n"
         "                           (default: the points' Z, else the only numeric field)\n"
         "  --engine fast|reference  fast (the default) or the straightforward reference\n"
         "                           code that the fast engine is checked against: the same\n"
         "                           results, much slower on large data, and limited to\n"
         "                           about half a million points     e.g. --engine reference\n"
         "  --threads N              the fast engine reads DATA, triangulates, traces and\n"
         "                           draws on N threads (default: one per processor; 1:\n"
         "                           one thread): the same results, bit for bit\n"
         "                                                           e.g. --threads 1\n"
         "  -h, --help               show this help\n"
         "\n"
         "Pictures are PNG, SVG or PDF after the name's ending (.png, .svg, .pdf, in any\n"
         "letter case): PNG holds the window's pixels, SVG and PDF are drawn as vectors.\n"
         "Any other ending is refused before the run (exit status 2).\n"
         "Exports are GeoPackage, ESRI Shapefile (with .shx, .dbf, .prj), GeoJSON, DXF or\n"
         "KML after the ending (.gpkg, .shp, .geojson, .dxf, .kml); KML needs a CRS to\n"
         "reproject to longitude and latitude. DATA is read as a GIS point layer when its\n"
         "name ends in .gpkg, .shp, .geojson, .json, .kml or .gml; other files are text.\n"
         "\n"
         "Examples:\n"
         "  contourplot render --output map.png\n"
         "  contourplot render survey.csv --levels 12 --size 800x600 --picture survey.pdf\n"
         "  contourplot render survey.csv --output map.svg --key key.svg --export-mesh mesh.json\n"
         "  contourplot render survey.csv --aspect equal --axes --interval 400 --colormap terrain\n"
         "      --title \"Test survey\" --units \"Elevation (m)\" --dpi 300 --picture map.png\n"
         "  contourplot render wells.gpkg --value-field depth --export-bands bands.shp\n"
         "  contourplot render survey.csv --lines --index-every 5 --labels --output map.png\n"
         "\n"
         "Files are written only when the whole run succeeds, each one complete or not at all.\n"
         "Exit status: 0 done; 1 the run or a file failed (the message, and where the cause\n"
         "is known a hint, on standard error); 2 wrong arguments or nothing to write.\n";
}

// Returns the process's exit status. The args start after the word render, which would otherwise
// be taken for the data file. Only the help goes to out; errors, warnings and notes go to err.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TRenderOptions options;
  try {
    options = ParseRenderArguments(args);
  } catch (const EUsageError& error) {
    err << "contourplot render: " << error.what() << "\n\n"
        << RenderSynopsis() << "see contourplot render --help\n";
    return kExitUsage;
  } catch (const EGisUnavailable& error) {
    // --crs is read by GDAL, and GDAL is not there: not a usage error.
    err << error.what() << '\n';
    return kExitFailure;
  }
  // Comes before the test for outputs, so that --help alone is not answered with the complaint
  // that there is nothing to write.
  if (options.Help) {
    out << RenderUsage();
    return kExitSuccess;
  }
  // Tested ahead of Render, so no data is read for a run without a result.
  if (options.PlotPath.empty() && options.KeyPath.empty() && options.PicturePath.empty() &&
      options.MeshPath.empty() && options.BandsPath.empty() && options.LinesPath.empty()) {
    err << "contourplot render: nothing to write: add --output PLOT.png (or .svg, .pdf), "
           "--picture,\n"
           "--key or --export-mesh MESH.json\n"
           "Try 'contourplot render --help' for more.\n";
    return kExitUsage;
  }
  try {
    Render(options, err);
  } catch (const EUsageError& error) {
    // This kind shows up only with the data at hand, such as a KML export whose data brings no
    // CRS. It gets the same status as a parsing error but no synopsis.
    err << "contourplot render: " << error.what() << '\n';
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the next one: std::bad_alloc derives from std::exception
    // and would be caught there first.
    err << kOutOfMemoryMessage << '\n';
    return kExitFailure;
  } catch (const std::exception& error) {
    // The text may already hold two lines, the message and its hint, and is printed as it comes.
    err << error.what() << '\n';
    return kExitFailure;
  }
  return kExitSuccess;
}
