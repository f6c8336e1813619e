// RunOnThreads: a few jobs on threads of their own while the calling thread
// keeps the window alive.
//
// The window's pump may only run on the thread that called it, so the jobs
// never pump: the calling thread calls pump() at once and then every few
// milliseconds until every job has ended. A pump that throws sets stop (the
// jobs look at it now and then and give up) and its exception ends the run
// once they have ended. A job that throws leaves its exception for after the
// others have ended: the lowest job number's is rethrown, after a pump's.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

template <typename Job, typename Pump>
void RunOnThreads(size_t count, std::atomic<bool>& stop, Job&& job, Pump&& pump) {
  std::mutex mutex;
  std::condition_variable ended;
  size_t running = count;
  std::vector<std::exception_ptr> errors(count);
  // Joined when they go out of scope, also when starting one fails.
  std::vector<std::jthread> threads;
  threads.reserve(count);
  for (size_t k = 0; k < count; ++k)
    threads.emplace_back([&, k] {
      try {
        job(k);
      } catch (...) {
        errors[k] = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      --running;
      ended.notify_one();
    });
  // A pump at once, and then every few milliseconds until the jobs end.
  std::exception_ptr pumpError;
  std::unique_lock lock(mutex);
  do {
    if (pumpError) continue;
    lock.unlock();
    try {
      pump();
    } catch (...) {
      pumpError = std::current_exception();
      stop = true;
    }
    lock.lock();
  } while (!ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return running == 0; }));
  lock.unlock();
  threads.clear();
  if (pumpError) std::rethrow_exception(pumpError);
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

}  // namespace platform
