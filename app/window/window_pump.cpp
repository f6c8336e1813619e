/*
 * Limits how often a long computation handles window events, using a static time stamp, then lets
 * a requested stop end the run.
 */
#include "app/window/window_pump.h"

#include <QCoreApplication>
#include <chrono>

#include "app/window/run_abandon.h"
#include "platform/message_pump.h"

void PumpWindowEvents() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last;  // the first call handles events
  const Clock::time_point now = Clock::now();
  if (now - last < std::chrono::milliseconds(kPumpMilliseconds)) return;
  // Set before events are handled, so a nested call from a handler within the interval returns at
  // once.
  last = now;
  QCoreApplication::processEvents(platform::InputHeld() ? QEventLoop::ExcludeUserInputEvents
                                                        : QEventLoop::AllEvents);
  ThrowIfRunsAbandoned();
}
