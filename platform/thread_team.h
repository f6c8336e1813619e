// TThreadTeam: a few threads kept for many short fork-join steps.
//
// RunJobs starts threads per call, which costs tens of microseconds; a step
// of the triangulation's insertion rounds takes about a millisecond and a run
// has thousands of them. The team's helpers live as long as the team and wait
// for the next step, spinning briefly before they sleep, so a step starts and
// ends in about a microsecond when both cores are free.
//
// The calling thread is member 0 and does its share of every step, so the
// window's pump stays on it: it pumps between steps, never inside one. Steps
// must not raise floating-point error flags on the helpers (they are not
// carried back). A helper's exception is rethrown by Run once every member is
// done with the step.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class TThreadTeam {
 public:
  // members - 1 helpers; at least the calling thread.
  explicit TThreadTeam(int32_t members);
  ~TThreadTeam();
  TThreadTeam(const TThreadTeam&) = delete;
  TThreadTeam& operator=(const TThreadTeam&) = delete;

  int32_t Members() const { return static_cast<int32_t>(helpers_.size()) + 1; }

  // step(member) on every member, the calling thread as member 0; returns
  // when every member is done.
  template <class TStep>
  void Run(const TStep& step) {
    call_ = [](const void* context, int32_t member) {
      (*static_cast<const TStep*>(context))(member);
    };
    context_ = &step;
    Start();
    std::exception_ptr own;
    try {
      step(0);
    } catch (...) {
      own = std::current_exception();
    }
    Finish();
    RethrowError(own);
  }

 private:
  void Start();
  void Finish();
  // own's exception if any, else a helper's; either way none is left for
  // the next step.
  void RethrowError(std::exception_ptr own);
  void Leave();
  void Serve(int32_t member);

  std::vector<std::jthread> helpers_;
  void (*call_)(const void*, int32_t) = nullptr;
  const void* context_ = nullptr;
  std::atomic<uint32_t> step_ = 0;  // steps started; a helper runs each once
  std::atomic<uint32_t> done_ = 0;  // helpers done with the current step
  std::atomic<bool> leaving_ = false;
  std::mutex errorMutex_;
  std::exception_ptr helperError_;
};

}  // namespace platform
