// Background threads that give way to the run.
//
// A thread that builds something the user may want later (the hover
// lookup) must not take a core from a run the user waits for: on two
// cores a third busy thread makes the run's threads, and the window's
// thread between its pump calls, wait for a turn. Such a thread lowers its
// own priority once; it keeps a share of the processor (a tenth or so
// against busy threads of normal priority), so that it still ends on a
// machine kept busy by other programs.
#pragma once

namespace platform {

// Lowers the calling thread's priority for good (it cannot be raised again
// without privileges): only for threads kept for background work.
void LowerThisThreadsPriority();

}  // namespace platform
