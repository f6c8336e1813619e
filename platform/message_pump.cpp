/*
 * Keeps the installed pump and the number of live input holds, both process-wide.
 */
#include "platform/message_pump.h"

#include <cfenv>

namespace platform {
namespace {
MessagePump gPump = nullptr;
// A count rather than a flag, so nested holds release the input only when the last one ends.
int gInputHolds = 0;
}  // namespace

TInputHold::TInputHold() { ++gInputHolds; }
TInputHold::~TInputHold() { --gInputHolds; }
bool InputHeld() { return gInputHolds > 0; }

MessagePump SetMessagePump(MessagePump pump) {
  MessagePump previous = gPump;
  gPump = pump;
  return previous;
}

void ProcessMessages() {
  if (!gPump) return;
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  gPump();
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

}  // namespace platform
