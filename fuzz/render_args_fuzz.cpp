// The render command's arguments, split at NUL bytes: either options within
// their limits or a usage error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.h"
#include "app/files/gis_plugin.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  try {
    const TRenderOptions options = ParseRenderArguments(args);
    for (int32_t side : {options.PlotSize.Width, options.PlotSize.Height})
      fuzz::Check(side >= 1 && side <= kMaxPlotSide, "plot side " + std::to_string(side));
  } catch (const EUsageError& error) {
    fuzz::Check(std::string_view(error.what()).size() > 0, "empty usage message");
  } catch (const EGisUnavailable&) {
    // --crs is read by the GIS plugin, which a fuzz build need not find.
  }
  return 0;
}
