// The raw block behind a list's store, and how it is resized.
//
// Ordinarily the block is exactly the size asked for and is resized with
// realloc, which grows large blocks in place, so a list that grows one item
// at a time stays cheap.
//
// AddressSanitizer's realloc never grows in place: it always allocates anew
// and copies, which would make such a list quadratic. Under it the block is
// therefore allocated at the next power of two (at most the list's largest
// store), and the bytes past the size asked for are poisoned: reading or
// writing them is reported exactly as an access past an exact block would
// be. Each resize within the same power of two changes only the poisoning of
// the bytes between the old and the new size. What a list holds, its capacity
// and its growth stay the same in both builds; only the allocation behind
// them differs.
#pragma once

#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define CONTAINERS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONTAINERS_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef CONTAINERS_ADDRESS_SANITIZER
#include <algorithm>
#include <bit>

#include <sanitizer/asan_interface.h>

// The bytes allocated for a block whose asked size is bytes.
inline size_t ReservedStoreBytes(size_t bytes, size_t maxBytes) {
  return std::max(bytes, std::min(std::bit_ceil(bytes), maxBytes));
}
#endif

// Resizes block from oldBytes (block null: none yet) to bytes, both at least
// 1, keeping its first bytes as realloc does. maxBytes is the largest size the
// caller ever asks for. Returns the block, which may have moved, or null when
// the memory cannot be had; the old block is then untouched.
inline void* ResizeStoreBlock(void* block, size_t oldBytes, size_t bytes, size_t maxBytes) {
#ifndef CONTAINERS_ADDRESS_SANITIZER
  (void)oldBytes, (void)maxBytes;
  return std::realloc(block, bytes);
#else
  if (!block) oldBytes = 0;
  const size_t reserved = ReservedStoreBytes(bytes, maxBytes);
  if (!block || reserved != ReservedStoreBytes(oldBytes, maxBytes)) {
    // A fresh block is addressable in full: poison what lies past bytes.
    void* moved = std::realloc(block, reserved);
    if (moved) ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(moved) + bytes, reserved - bytes);
    return moved;
  }
  std::byte* at = static_cast<std::byte*>(block);
  if (bytes > oldBytes) ASAN_UNPOISON_MEMORY_REGION(at + oldBytes, bytes - oldBytes);
  if (bytes < oldBytes) ASAN_POISON_MEMORY_REGION(at + bytes, oldBytes - bytes);
  return block;
#endif
}
