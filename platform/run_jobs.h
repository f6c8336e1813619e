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

// Items shared out in ranges: a few ranges a thread, so that one slow range
// does not hold up the others, when each thread has at least kLeastShared
// items; else one range on the calling thread.
inline constexpr size_t kLeastShared = 65536;
inline constexpr size_t kRangesPerThread = 8;

struct TRanges {
  size_t Count;     // ranges
  int32_t Workers;  // threads
};

inline TRanges RangesFor(size_t items, int32_t threads) {
  const size_t workers =
      std::clamp<size_t>(items / kLeastShared, 1, static_cast<size_t>(std::max(threads, 1)));
  return {workers > 1 ? workers * kRangesPerThread : 1, static_cast<int32_t>(workers)};
}

// range(r, first, end) for each range r of items 0 .. items - 1, RangesFor's
// ranges dealt out as RunJobs deals jobs.
template <class TRange>
void RunRanges(size_t items, int32_t threads, const TRange& range) {
  const TRanges ranges = RangesFor(items, threads);
  RunJobs(ranges.Count, ranges.Workers,
          [&](size_t r) { range(r, items * r / ranges.Count, items * (r + 1) / ranges.Count); });
}

// Items in pieces: shared out over threads as RunRanges shares them, or on
// one thread in pieces of kServedPiece items with the window served between
// them, for loops long enough to freeze it. piece(p, first, end) for pieces
// p = 0 .. PieceCount(items, threads) - 1.
inline constexpr size_t kServedPiece = 65536;

inline size_t PieceCount(size_t items, int32_t threads) {
  const TRanges ranges = RangesFor(items, threads);
  return ranges.Workers > 1 ? ranges.Count
                            : std::max<size_t>(1, (items + kServedPiece - 1) / kServedPiece);
}

template <class TPiece>
void RunPieces(size_t items, int32_t threads, const TPiece& piece) {
  if (RangesFor(items, threads).Workers > 1) {
    RunRanges(items, threads, piece);
    return;
  }
  const size_t count = PieceCount(items, 1);
  for (size_t p = 0; p < count; ++p) {
    if (p > 0) ProcessMessages();
    piece(p, items * p / count, items * (p + 1) / count);
  }
}

}  // namespace platform
