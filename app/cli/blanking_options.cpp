#include "app/cli/blanking_options.h"

#include <memory>
#include <stdexcept>

#include "app/files/boundary_file.h"

namespace {

constexpr std::string_view kLongerThan = "--blank-longer-than";
constexpr std::string_view kBoundary = "--boundary";
constexpr std::string_view kFillHull = "--fill-hull";

void ParseInto(TBlankingArguments& parsed, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      parsed.Rest.insert(parsed.Rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i),
                         args.end());
      return;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (!IsBlankingOption(name)) {
      parsed.Rest.push_back(arg);
      continue;
    }
    if (name == kFillHull) {
      if (equals != std::string::npos)
        throw std::invalid_argument("option " + name + " takes no value");
      parsed.Blanking.FillHull = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos)
      value = arg.substr(equals + 1);
    else if (i + 1 < args.size())
      value = args[++i];
    else
      throw std::invalid_argument("option " + name + " needs a value");
    if (name == kLongerThan) {
      try {
        parsed.Blanking.LongerThan = ParseLongestEdge(value);
      } catch (const std::invalid_argument& error) {
        throw std::invalid_argument("bad " + name + " '" + value + "': " + error.what());
      }
    } else {
      if (value.empty()) throw std::invalid_argument("bad --boundary '': expected a file name");
      try {
        parsed.Blanking.Boundary = std::make_shared<const TBoundary>(ReadBoundaryFile(value));
      } catch (const EBoundaryFileError& error) {
        throw std::invalid_argument("bad --boundary '" + value + "': " + error.what());
      }
    }
  }
}

}  // namespace

bool IsBlankingOption(std::string_view name) {
  return name == kLongerThan || name == kBoundary || name == kFillHull;
}

TBlankingArguments ParseBlankingArguments(const std::vector<std::string>& args) {
  TBlankingArguments parsed;
  try {
    ParseInto(parsed, args);
  } catch (const std::invalid_argument& error) {
    parsed.Error = error.what();
  }
  return parsed;
}
