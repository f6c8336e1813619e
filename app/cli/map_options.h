// The options that make a map to publish: true scale, axes, chosen levels,
// colour map, title, units and print resolution.
//
//   --aspect equal|fill      one unit of X and Y the same length, or the
//                            map stretched to its box (the default)
//   --axes                   a frame with ticks and labels
//   --xlabel TEXT, --ylabel TEXT   axis titles instead of the data's
//                            column names
//   --levels-nice N          about N levels on a round step
//   --interval STEP [--base B]   every multiple of STEP from B (default 0)
//   --levels-at "v1,v2,..."  exactly these levels, ascending
//   --range MIN:MAX          --levels N evenly spaced between MIN and MAX
//   --colormap NAME [--reverse]   the bands' colours (colormaps.h)
//   --units TEXT             the key's title
//   --title TEXT             a title above the map
//   --dpi N                  print resolution of a picture
//   --lines [--index-every K]    every level as a line, every K-th thicker
//   --labels                 level values along the lines
//   --points, --mesh, --hull the data points, the triangles, the outline
//
// Every option is off by default and leaves the picture as it was. Options
// are "--name VALUE" or "--name=VALUE"; at most one level rule may be given.
// Errors name the option and the bad text; the command line reports them as
// usage errors (exit status 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contours/level_choice.h"
#include "render/colormaps.h"
#include "render/map_style.h"

struct TMapOptions {
  // Kind Even: the levels as today (--levels N). Count is the --levels-nice
  // count for Nice; for Even and Range the command line's --levels count.
  TLevelRule Levels;
  TColormap Colormap = TColormap::Classic;
  bool Reverse = false;
  TMapStyle Style;  // aspect, axes, titles, units, print resolution
};

struct TMapArguments {
  TMapOptions Options;
  std::vector<std::string> Rest;  // the arguments not for the map, in order
  std::string Error;              // empty when every map option was right; else the rest is unset
};

// Whether name ("--axes") is one of the map options above.
bool IsMapOption(std::string_view name);

// Takes the map options out of args and leaves the rest, "--" and what
// follows it included, in Rest.
TMapArguments ParseMapArguments(const std::vector<std::string>& args);
