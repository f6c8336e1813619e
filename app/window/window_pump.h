// The message pump the window program installs (platform/message_pump.h).
//
// Long computations, plot runs and the reading of data files, call the pump
// very often; it lets the window handle its events at most every
// kPumpMilliseconds, which keeps the window responsive without slowing the
// computation down, and ends a run that was asked to stop (run_abandon.h)
// by throwing TRunAbandoned. While a step holds the user's input
// (platform::TInputHold), only the other events are handled.
#pragma once

inline constexpr int kPumpMilliseconds = 30;

void PumpWindowEvents();
