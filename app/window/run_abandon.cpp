/*
 * One flag holds the request until it is cleared, so repeated checks keep throwing.
 */
#include "app/window/run_abandon.h"

namespace {
bool gAbandonRequested = false;
}

void RequestAbandonRuns() { gAbandonRequested = true; }
void ClearAbandonRequest() { gAbandonRequested = false; }

void ThrowIfRunsAbandoned() {
  if (gAbandonRequested) throw TRunAbandoned{};
}
