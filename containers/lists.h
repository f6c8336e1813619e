// The typed lists every subsystem keeps its data in.
//
//   TLongIntList   32-bit integers   4 bytes   grows by 1
//   TExtendedList  80-bit floats    10 bytes   grows by 16
//   TNodeList      TNode records    30 bytes   grows by 16
//   TColorList     32-bit colours    4 bytes   grows by 16
//
// All hold at most 10,485,760 items; appending beyond that throws
// std::length_error and leaves the list unchanged.
#pragma once

#include <cstdint>

#include "containers/packed_list.h"

inline constexpr int32_t kMaxListItems = 10 * 1024 * 1024;

// A mesh node: three extended floats, stored back to back.
struct TNode {
  long double X = 0.0L;
  long double Y = 0.0L;
  long double Z = 0.0L;
};

template <>
struct ItemCodec<TNode> {
  static constexpr int32_t Size = 3 * kExtendedSize;
  static void Store(std::byte* at, const TNode& n) {
    PackedWriter w{at};
    w.Extended(n.X);
    w.Extended(n.Y);
    w.Extended(n.Z);
  }
  static TNode Load(const std::byte* at) {
    PackedReader r{at};
    TNode n;
    n.X = r.Extended();
    n.Y = r.Extended();
    n.Z = r.Extended();
    return n;
  }
};

// A colour as the canvas takes it: red in the low byte, then green, then blue.
using TColor = uint32_t;

constexpr TColor RGB(uint32_t red, uint32_t green, uint32_t blue) {
  return red | (green << 8) | (blue << 16);
}
constexpr uint32_t GetRValue(TColor c) { return c & 0xFF; }
constexpr uint32_t GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint32_t GetBValue(TColor c) { return (c >> 16) & 0xFF; }

using TLongIntList = PackedList<int32_t, 1, kMaxListItems>;
using TExtendedList = PackedList<long double, 16, kMaxListItems>;
using TNodeList = PackedList<TNode, 16, kMaxListItems>;
using TColorList = PackedList<TColor, 16, kMaxListItems>;
