// How one item is laid out in a packed list store.
//
// Lists keep their items back to back in one raw block, each item in the
// exact number of bytes its value needs: an 80-bit float takes 10 bytes, not
// the 16 that the x86-64 ABI pads a long double to. Items are copied in and out
// whole, so the store never has to be aligned for the item type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// The float type of every coordinate, value and level: 80-bit x87 extended.
static_assert(std::numeric_limits<long double>::digits == 64,
              "contourplot needs long double to be the 80-bit extended format");

inline constexpr int32_t kExtendedSize = 10;

// Default: a trivially copyable item stored as its own bytes.
template <class T>
struct ItemCodec {
  static_assert(std::is_trivially_copyable_v<T>);
  static constexpr int32_t Size = sizeof(T);
  static void Store(std::byte* at, const T& item) { std::memcpy(at, &item, sizeof(T)); }
  static T Load(const std::byte* at) {
    T item;
    std::memcpy(&item, at, sizeof(T));
    return item;
  }
};

// An 80-bit float: the ten significant bytes of the long double.
template <>
struct ItemCodec<long double> {
  static constexpr int32_t Size = kExtendedSize;
  static void Store(std::byte* at, long double value) { std::memcpy(at, &value, kExtendedSize); }
  static long double Load(const std::byte* at) {
    long double value = 0.0L;
    std::memcpy(&value, at, kExtendedSize);
    return value;
  }
};

// Helpers for records made of extended floats and integers: fields are written
// one after the other at a running offset.
struct PackedWriter {
  std::byte* at;
  void Extended(long double v) {
    ItemCodec<long double>::Store(at, v);
    at += kExtendedSize;
  }
  void Int(int32_t v) {
    std::memcpy(at, &v, 4);
    at += 4;
  }
};

struct PackedReader {
  const std::byte* at;
  long double Extended() {
    long double v = ItemCodec<long double>::Load(at);
    at += kExtendedSize;
    return v;
  }
  int32_t Int() {
    int32_t v;
    std::memcpy(&v, at, 4);
    at += 4;
    return v;
  }
};
