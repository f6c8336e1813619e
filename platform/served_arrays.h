// Growing and filling large arrays with the window served between steps.
//
// Growing a vector by a few hundred megabytes writes every new item, and so
// first touches every new page, on the calling thread: long enough to freeze
// the window. These helpers do the same in steps of kServedBytes (1 MB)
// with ProcessMessages between them; an array that fits in one step takes
// one. A large array's pages are first written on the run's threads
// beforehand (TouchRoom), so the kernel clears them on all cores at once.
// The result is the same vector, item for item, as the plain call's; a
// vector that outgrows its room gets room for exactly the size asked for.
// A pump that throws (a run abandoned) leaves the vector part grown, its
// items valid: the run that owns it is being given up. Long scans on one
// thread are served likewise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/message_pump.h"
#include "platform/processor_count.h"
#include "platform/run_jobs.h"

namespace platform {

inline constexpr size_t kServedBytes = size_t{1} << 20;

// A getter for a long scan on one thread, item by item in index order, with
// the window served every kServedScan items: itemAt(i) as it is.
inline constexpr int64_t kServedScan = int64_t{1} << 18;

template <class TItemAt>
auto ServedScan(const TItemAt& itemAt) {
  return [itemAt](int64_t i) {
    if (i % kServedScan == kServedScan - 1) ProcessMessages();
    return itemAt(i);
  };
}

// Items per step for an array of T.
template <class T>
constexpr size_t ServedItems() {
  return std::max<size_t>(1, kServedBytes / sizeof(T));
}

// A page's first write is where the kernel clears it, which is most of the
// cost of making a large array (in a virtual machine several times its
// writing): the room from v's size up to `size` items is first written on
// the run's threads, a byte a page, before the items are made in it. Only
// room the caller fills next, and only from kTouchedBytes on.
inline constexpr size_t kTouchedBytes = size_t{4} << 20;
inline constexpr size_t kTouchedBlock = size_t{2} << 20;  // a job's share
inline constexpr size_t kPageBytes = 4096;

template <class TVector>
void TouchRoom(TVector& v, size_t size) {
  using T = typename TVector::value_type;
  if (size > v.capacity() || size <= v.size()) return;
  const size_t bytes = (size - v.size()) * sizeof(T);
  if (bytes < kTouchedBytes) return;
  volatile std::byte* const room = reinterpret_cast<std::byte*>(v.data() + v.size());
  RunJobs((bytes + kTouchedBlock - 1) / kTouchedBlock, RunThreads(), [room, bytes](size_t block) {
    const size_t end = std::min(bytes, (block + 1) * kTouchedBlock);
    for (size_t at = block * kTouchedBlock; at < end; at += kPageBytes) room[at] = std::byte{0};
  });
}

// v.reserve(capacity), the items moved over in steps.
template <class TVector>
void ReserveServed(TVector& v, size_t capacity) {
  using T = typename TVector::value_type;
  if (capacity <= v.capacity()) return;
  TVector grown;
  grown.reserve(capacity);
  for (size_t from = 0; from < v.size();) {
    const size_t to = std::min(v.size(), from + ServedItems<T>());
    grown.insert(grown.end(),
                 std::make_move_iterator(v.begin() + static_cast<std::ptrdiff_t>(from)),
                 std::make_move_iterator(v.begin() + static_cast<std::ptrdiff_t>(to)));
    from = to;
    if (from < v.size()) ProcessMessages();
  }
  v.swap(grown);
}

// v.resize(size), and v.resize(size, value): new items made in steps. The
// value is taken by value, as it may be one of v's own items.
template <class TVector, class... TValue>
void ResizeServed(TVector& v, size_t size, const TValue... value) {
  static_assert(sizeof...(TValue) <= 1, "at most one value to fill with");
  using T = typename TVector::value_type;
  ReserveServed(v, size);
  TouchRoom(v, size);
  while (v.size() < size) {
    v.resize(std::min(size, v.size() + ServedItems<T>()), value...);
    if (v.size() < size) ProcessMessages();
  }
  v.resize(size, value...);  // a shrink
}

// v.assign(first, last) for random-access iterators, copied in steps.
template <class TVector, class TIterator>
void AssignServed(TVector& v, TIterator first, TIterator last) {
  using T = typename TVector::value_type;
  const auto size = static_cast<size_t>(std::distance(first, last));
  v.clear();
  ReserveServed(v, size);
  TouchRoom(v, size);
  while (v.size() < size) {
    const auto from = first + static_cast<std::ptrdiff_t>(v.size());
    const auto to =
        first + static_cast<std::ptrdiff_t>(std::min(size, v.size() + ServedItems<T>()));
    v.insert(v.end(), from, to);
    if (v.size() < size) ProcessMessages();
  }
}

}  // namespace platform
