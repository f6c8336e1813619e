// The hook through which long computations let the user interface breathe.
//
// The triangulation and the mesh's node search call ProcessMessages() many
// times per run. The window installs a pump that handles pending window
// events; without one (tests, the command line) the call does nothing.
// Floating-point status flags are kept across the pump, so checks around the
// computation see only their own arithmetic.
#pragma once

namespace platform {

using MessagePump = void (*)();

// Installs pump (nullptr for none) and returns the previous one.
MessagePump SetMessagePump(MessagePump pump);

void ProcessMessages();

// While one lives, pumps leave the user's input (keys, clicks, paste) queued
// and handle only the rest (painting, timers, progress): for a step that
// reads what the user could change, such as the grid's cells. The input is
// handled at the first pump after the step, in the order it came.
class TInputHold {
 public:
  TInputHold();
  ~TInputHold();
  TInputHold(const TInputHold&) = delete;
  TInputHold& operator=(const TInputHold&) = delete;
};

// Whether a TInputHold lives; the pump asks.
bool InputHeld();

}  // namespace platform
