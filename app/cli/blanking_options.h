// The command line's blanking options (blanking_choice.h):
//
//   --blank-longer-than L   leave out triangles with an edge longer than L
//                           (data units, a number above 0)
//   --boundary FILE         show only the map inside the polygons of FILE
//                           (boundary_file.h), cut exactly along them
//   --fill-hull             triangulate the whole convex hull of the points
//
// All off by default. The boundary file is read and checked while the
// arguments are, so a bad one is a usage error (exit status 2) before the
// run; errors name the option or the file and the bad text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/plot/blanking_choice.h"

struct TBlankingArguments {
  TBlanking Blanking;
  std::vector<std::string> Rest;  // the arguments not for blanking, in order
  std::string Error;              // empty when every blanking option was right
};

// Whether name ("--fill-hull") is one of the blanking options above.
bool IsBlankingOption(std::string_view name);

// Takes the blanking options out of args and leaves the rest, "--" and what
// follows it included, in Rest.
TBlankingArguments ParseBlankingArguments(const std::vector<std::string>& args);
