// RunJobs: many small jobs dealt out to a few threads as they come free.
//
// Built on RunOnThreads, so the window stays alive meanwhile, with the
// floating-point error flags the jobs raise carried back to the calling
// thread: a run's checks see them as if it had done the jobs itself.
#pragma once

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cstddef>
#include <cstdint>

#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/run_on_threads.h"

namespace platform {

// Jobs 0 .. count - 1 on up to `threads` threads, dealt out as threads come
// free, the window kept alive meanwhile; on the calling thread when one. The
// floating-point error flags the jobs raised are raised on the calling
// thread, as if it had done them all.
template <class TJob>
void RunJobs(size_t count, int32_t threads, const TJob& job) {
  const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, count);
  if (workers <= 1) {
    for (size_t j = 0; j < count; ++j) job(j);
    return;
  }
  std::atomic<size_t> next = 0;
  std::atomic<int> raised = 0;
  std::atomic<bool> stop = false;
  RunOnThreads(
      workers, stop,
      [&](size_t) {
        std::feclearexcept(kFloatErrorFlags);
        for (size_t j; !stop && (j = next++) < count;) job(j);
        raised |= std::fetestexcept(kFloatErrorFlags);
      },
      [] { ProcessMessages(); });
  if (raised != 0) std::feraiseexcept(raised);
}

}  // namespace platform
