// Putting a finished plot run on screen: its map behind the plot box (for
// redrawing, hovering and pictures), its pictures in the boxes, and the
// summary for the status bar. The one place that reads a TPlotRun's parts.
#pragma once

#include <cstdint>

#include "app/plot/plot_driver.h"
#include "app/window/run_status.h"

class TPlotView;

TRunSummary ShowRun(TPlotRun run, TPlotView& view, int64_t milliseconds);
