#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "containers/store_block.h"

#ifdef CONTAINERS_ADDRESS_SANITIZER
// The size the sanitizer's allocator gave a live block.
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
#endif

namespace {

std::byte Pattern(size_t i) { return static_cast<std::byte>(i * 7 + 3); }

// A block and the size last asked for, resized as a list resizes its store.
struct Block {
  ~Block() { std::free(at); }
  void Resize(size_t bytes, size_t maxBytes) {
    void* resized = ResizeStoreBlock(at, size, bytes, maxBytes);
    ASSERT_NE(resized, nullptr);
    at = static_cast<std::byte*>(resized);
    size = bytes;
  }
  std::byte* at = nullptr;
  size_t size = 0;
};

// Grows a block one byte at a time up to top, writing each new byte, and
// calls check() after every resize.
template <class Check>
void GrowByteByByte(Block& block, size_t top, size_t maxBytes, Check check) {
  for (size_t size = 1; size <= top; ++size) {
    block.Resize(size, maxBytes);
    block.at[size - 1] = Pattern(size - 1);
    check();
  }
}

void ExpectPattern(const Block& block, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(block.at[i], Pattern(i)) << "byte " << i;
}

TEST(StoreBlock, KeepsItsBytesWhileGrowingAndShrinking) {
  Block block;
  GrowByteByByte(block, 3000, 4096, [] {});
  ExpectPattern(block, 3000);
  block.Resize(100, 4096);
  ExpectPattern(block, 100);
  block.Resize(4096, 4096);  // the largest size, past the last power of two
  ExpectPattern(block, 100);
  block.Resize(40, 4096);
  ExpectPattern(block, 40);
}

// Under AddressSanitizer the block is reserved ahead; what lies past the size
// asked for must still be reported when touched, and growing one byte at a
// time must not move the block on every step.
TEST(StoreBlock, UnderTheSanitizerThePartPastTheSizeIsPoisoned) {
#ifndef CONTAINERS_ADDRESS_SANITIZER
  GTEST_SKIP() << "only the AddressSanitizer build reserves ahead";
#else
  static constexpr size_t kMax = 5000;
  Block block;
  auto expectExactlyTheSizeAddressable = [&block] {
    const size_t allocated = __sanitizer_get_allocated_size(block.at);
    EXPECT_EQ(allocated, ReservedStoreBytes(block.size, kMax)) << "size " << block.size;
    EXPECT_LE(allocated, kMax);
    EXPECT_EQ(__asan_region_is_poisoned(block.at, block.size), nullptr) << "size " << block.size;
    if (block.size < allocated) {
      EXPECT_EQ(__asan_region_is_poisoned(block.at + block.size, allocated - block.size),
                block.at + block.size)
          << "size " << block.size;
    }
  };
  int moves = 0;
  std::byte* last = nullptr;
  GrowByteByByte(block, kMax, kMax, [&] {
    expectExactlyTheSizeAddressable();
    if (block.at != last) {
      ++moves;
      last = block.at;
    }
  });
  EXPECT_LE(moves, 14);  // about log2(5000) moves, not 5000
  ExpectPattern(block, kMax);
  for (size_t size : {4000, 4001, 2049, 10, 11, 3, 1, 700}) {
    block.Resize(size, kMax);
    expectExactlyTheSizeAddressable();
  }
  ExpectPattern(block, 1);
#endif
}

}  // namespace
