/*
 * Gives the thread count set for runs, or the hardware's count while none is set.
 */
#include "platform/processor_count.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace platform {

namespace {

std::atomic<int32_t> runThreads = 0;  // 0: not set

}  // namespace

int32_t ProcessorCount() {
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int32_t>(count);
}

int32_t RunThreads() {
  const int32_t threads = runThreads.load();
  return threads > 0 ? threads : ProcessorCount();
}

// Raised to at least 1, so passing 0 asks for one thread and does not bring back the unset state.
void SetRunThreads(int32_t threads) { runThreads = std::max(threads, 1); }

}  // namespace platform
