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

}  // namespace platform
