#include "platform/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Nice 10: about a tenth of the weight of a normal thread.
constexpr int kBackgroundNice = 10;

}  // namespace

void LowerThisThreadsPriority() {
#if defined(__linux__)
  // On Linux the nice value is the thread's own; failure leaves it as it was.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

}  // namespace platform
