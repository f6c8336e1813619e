/*
 * Takes the blanking options out of a command line and builds a TBlanking from them. SplitOptions
 * gets three callbacks: one knows the names, one picks out the option that stands without a value,
 * and one passes each option to Take. A std::invalid_argument on the way ends up as text in Error,
 * so look there first.
 */
#include "app/cli/blanking_options.h"

#include <memory>
#include <stdexcept>

#include "app/cli/option_split.h"
#include "app/files/boundary_file.h"

namespace {

constexpr std::string_view kLongerThan = "--blank-longer-than";
constexpr std::string_view kBoundary = "--boundary";
constexpr std::string_view kFillHull = "--fill-hull";

void Take(TBlanking& blanking, const std::string& name, const std::string& value) {
  if (name == kFillHull) {
    blanking.FillHull = true;
  } else if (name == kLongerThan) {
    try {
      blanking.LongerThan = ParseLongestEdge(value);
    } catch (const std::invalid_argument& error) {
      throw EOptionError("bad " + name + " '" + value + "': " + error.what());
    }
  } else {
    // Tested apart so that the message speaks of a missing name rather than an unreadable file.
    if (value.empty()) throw EOptionError("bad --boundary '': expected a file name");
    try {
      blanking.Boundary = std::make_shared<const TBoundary>(ReadBoundaryFile(value));
    } catch (const EBoundaryFileError& error) {
      throw EOptionError("bad --boundary '" + value + "': " + error.what());
    }
  }
}

}  // namespace

bool IsBlankingOption(std::string_view name) {
  return name == kLongerThan || name == kBoundary || name == kFillHull;
}

TBlankingArguments ParseBlankingArguments(const std::vector<std::string>& args) {
  TBlankingArguments parsed;
  const TOptionGroup group{IsBlankingOption,
                           [](std::string_view name) { return name == kFillHull; },
                           [&](const std::string& name, const std::string& value) {
                             Take(parsed.Blanking, name, value);
                           }};
  try {
    parsed.Rest = SplitOptions(args, group);
  } catch (const std::invalid_argument& error) {
    // Rest stays empty after a throw, while Blanking may keep options taken before it.
    parsed.Error = error.what();
  }
  return parsed;
}
