// Abandoning plot runs when the window is closed in the middle of one.
//
// A run lets the window handle events while it computes, so the user can
// close the window then. Closing must not pull the window out from under the
// run: the close is postponed, every run under way is asked to stop, and the
// message pump ends each of them with TRunAbandoned at its next call, which
// unwinds the run like an error but is never shown to the user.
#pragma once

// Thrown by the pump to end a run; deliberately not a std::exception, so no
// error handler mistakes it for a message to show.
struct TRunAbandoned {};

void RequestAbandonRuns();
void ClearAbandonRequest();
// Throws TRunAbandoned when runs have been asked to stop.
void ThrowIfRunsAbandoned();
