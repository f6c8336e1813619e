// PackedList: the one storage scheme behind every growable list.
//
// A list is a value container over one contiguous store of fixed-size items.
// Capacity grows by a fixed step (never by doubling) and never passes a hard
// maximum. The store is resized with realloc, which grows large blocks in
// place, so a step-1 list does not copy its whole store on every append
// (store_block.h: how the sanitizer build keeps that true).
// Indices are not checked against the count: staying in range is the caller's
// duty (debug builds assert it).
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "containers/item_codec.h"
#include "containers/store_block.h"

template <class T, int32_t Step, int32_t MaxItems>
class PackedList {
 public:
  using Item = T;
  static constexpr int32_t kItemSize = ItemCodec<T>::Size;
  static constexpr int32_t kGrowthStep = Step;
  static constexpr int32_t kMaxItems = MaxItems;

  PackedList() = default;
  ~PackedList() { std::free(store_); }
  PackedList(const PackedList&) = delete;
  PackedList& operator=(const PackedList&) = delete;
  PackedList(PackedList&& other) noexcept { swap(other); }
  PackedList& operator=(PackedList&& other) noexcept {
    PackedList moved(std::move(other));
    swap(moved);
    return *this;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  int32_t ItemSize() const { return kItemSize; }
  int32_t GrowthStep() const { return kGrowthStep; }
  bool HasStore() const { return store_ != nullptr; }

  T Items(int32_t index) const {
    assert(index >= 0 && index < count_);
    return ItemCodec<T>::Load(At(index));
  }
  T First() const { return Items(0); }
  T Last() const { return Items(count_ - 1); }

  // The item is taken by value: it is copied before the store may move.
  void Add(T item) {
    EnsureCount(count_ + 1);
    ItemCodec<T>::Store(At(count_ - 1), item);
  }

  // Writes at index; past the end the count first becomes index + 1 and the
  // items in between keep unspecified values.
  void Put(int32_t index, T item) {
    assert(index >= 0);
    if (index > count_ - 1) EnsureCount(int64_t{index} + 1);
    ItemCodec<T>::Store(At(index), item);
  }

  // Places item at index and moves the items from index onward up by one;
  // index == Count() appends.
  void Insert(int32_t index, T item) {
    assert(index >= 0 && index <= count_);
    if (count_ == 0) {  // nothing to copy up: the insert is an append
      Add(item);
      return;
    }
    Add(Last());
    std::byte* from = At(index);
    std::memmove(from + kItemSize, from, static_cast<size_t>(count_ - 1 - index) * kItemSize);
    ItemCodec<T>::Store(from, item);
  }

  // Index of the first item equal to value, or -1.
  int32_t IndexOf(T value) const {
    for (int32_t i = 0; i < count_; ++i)
      if (Items(i) == value) return i;
    return -1;
  }

  // A new list of the same class holding copies of the items, with the
  // capacity that appending them one by one would give.
  std::unique_ptr<PackedList> Clone() const {
    auto clone = std::make_unique<PackedList>();
    if (count_ > 0) {
      clone->Resize(StepsFor(count_));
      std::memcpy(clone->store_, store_, static_cast<size_t>(count_) * kItemSize);
      clone->count_ = count_;
    }
    return clone;
  }

  void Grow() {
    SetCapacity(capacity_ > kMaxItems - kGrowthStep ? kMaxItems : capacity_ + kGrowthStep);
  }

  void SetCapacity(int32_t capacity) { Resize(capacity > kMaxItems ? kMaxItems : capacity); }

 private:
  static constexpr size_t kMaxBytes = static_cast<size_t>(kMaxItems) * kItemSize;

  // The store's size for a capacity; never 0, which realloc would take as a free.
  static size_t StoreBytes(int32_t capacity) {
    const size_t bytes = static_cast<size_t>(capacity) * kItemSize;
    return bytes == 0 ? 1 : bytes;
  }

  std::byte* At(int32_t index) const { return store_ + static_cast<size_t>(index) * kItemSize; }

  // Capacity after growing step by step until it holds count items.
  static int32_t StepsFor(int32_t count) {
    int64_t steps = (static_cast<int64_t>(count) + kGrowthStep - 1) / kGrowthStep;
    int64_t capacity = steps * kGrowthStep;
    return capacity > kMaxItems ? kMaxItems : static_cast<int32_t>(capacity);
  }

  // Raises the count, growing the store as step-wise growth would. Taken
  // 64 bits wide so that Put at the largest index cannot overflow it.
  void EnsureCount(int64_t count) {
    if (count > kMaxItems)
      throw std::length_error("List capacity exceeded: a list holds at most " +
                              std::to_string(kMaxItems) + " items");
    const auto needed = static_cast<int32_t>(count);
    if (needed > capacity_) SetCapacity(capacity_ + StepsFor(needed - capacity_));
    count_ = needed;
  }

  // The capacity changes only once the store has it: a failed resize leaves
  // the list as it was.
  void Resize(int32_t capacity) {
    void* resized =
        ResizeStoreBlock(store_, StoreBytes(capacity_), StoreBytes(capacity), kMaxBytes);
    if (!resized) throw std::bad_alloc();
    store_ = static_cast<std::byte*>(resized);
    capacity_ = capacity;
  }

  void swap(PackedList& other) noexcept {
    std::swap(store_, other.store_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
  }

  std::byte* store_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
