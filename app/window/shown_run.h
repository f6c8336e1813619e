// Putting a finished plot run on screen: its map behind the plot box (for
// redrawing, hovering and pictures), its pictures in the boxes, and the
// summary for the status bar. The one place that reads a TPlotRun's parts.
// The key is drawn afresh from the map with labels that are never cut
// (DrawFittedKey); the run's own key bitmap is the key as first specified.
#pragma once

#include <cstdint>

#include "app/plot/plot_driver.h"
#include "app/window/run_status.h"

class TPlotView;

// levels: the rule the run traced; points: how many data points it read.
TRunSummary ShowRun(TPlotRun run, const TLevelRule& levels, TPlotView& view, int64_t points,
                    int64_t milliseconds);
