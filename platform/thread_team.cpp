/*
 * Runs rounds of work on a fixed set of helper threads that wait between rounds. Start zeroes
 * done_ and advances step_; each helper then makes the stored call and adds itself to done_, and
 * Finish waits until done_ equals the number of helpers. call_ and context_ must be in place
 * before Start, whose release on step_ makes them visible to the helpers.
 */
#include "platform/thread_team.h"

namespace platform {

namespace {

// Spins before a waiting member sleeps: a few hundred microseconds, longer
// than the gap between two steps of a round.
constexpr int kSpins = 1 << 10;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits until value no longer holds old.
void AwaitChange(const std::atomic<uint32_t>& value, uint32_t old) {
  for (int spin = 0; spin < kSpins; ++spin) {
    if (value.load(std::memory_order_acquire) != old) return;
    Pause();
  }
  while (value.load(std::memory_order_acquire) == old) value.wait(old, std::memory_order_acquire);
}

}  // namespace

TThreadTeam::TThreadTeam(int32_t members) {
  try {
    helpers_.reserve(members > 1 ? members - 1 : 0);
    for (int32_t member = 1; member < members; ++member)
      helpers_.emplace_back([this, member] { Serve(member); });
  } catch (...) {
    Leave();  // the helpers started so far, before the error goes on
    throw;
  }
}

TThreadTeam::~TThreadTeam() { Leave(); }

void TThreadTeam::Leave() {
  // Stored before step_ advances: a helper that acquires the new step also sees this, so relaxed
  // order is enough.
  leaving_.store(true, std::memory_order_relaxed);
  step_.fetch_add(1, std::memory_order_release);
  step_.notify_all();
  helpers_.clear();  // joins
}

void TThreadTeam::Start() {
  // Zeroed before step_ advances, or the count of a helper that finishes quickly could be wiped
  // out and Finish would keep waiting.
  done_.store(0, std::memory_order_relaxed);
  step_.fetch_add(1, std::memory_order_release);
  step_.notify_all();
}

void TThreadTeam::Finish() {
  const auto helpers = static_cast<uint32_t>(helpers_.size());
  for (uint32_t done; (done = done_.load(std::memory_order_acquire)) != helpers;)
    AwaitChange(done_, done);
}

void TThreadTeam::RethrowError(std::exception_ptr own) {
  std::exception_ptr helper;
  {
    const std::lock_guard lock(errorMutex_);
    // The swap empties helperError_ even when own is the one thrown, so an old failure does not
    // surface in a later round.
    helper.swap(helperError_);
  }
  if (own) std::rethrow_exception(own);
  if (helper) std::rethrow_exception(helper);
}

void TThreadTeam::Serve(int32_t member) {
  uint32_t seen = 0;
  for (;;) {
    AwaitChange(step_, seen);
    seen = step_.load(std::memory_order_acquire);
    if (leaving_.load(std::memory_order_relaxed)) return;
    try {
      call_(context_, member);
    } catch (...) {
      const std::lock_guard lock(errorMutex_);
      if (!helperError_) helperError_ = std::current_exception();
    }
    // Reached after a failed call too, as Finish needs every helper counted.
    done_.fetch_add(1, std::memory_order_acq_rel);
    done_.notify_one();
  }
}

}  // namespace platform
