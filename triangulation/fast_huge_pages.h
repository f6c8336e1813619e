// THugePageAllocator: an allocator for the fast triangulation's large arrays,
// which it reads at random. Blocks of several megabytes are aligned to 2 MiB
// and offered to the kernel for transparent huge pages, so that random reads
// miss the address translation cache far less often. Smaller blocks, and
// systems without the advice, get ordinary memory.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#include <sys/mman.h>

template <typename T>
struct THugePageAllocator {
  using value_type = T;
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;

  THugePageAllocator() = default;
  template <typename U>
  THugePageAllocator(const THugePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T) - kHugePage) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < 2 * kHugePage) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, rounded, MADV_HUGEPAGE);  // only advice: failure is harmless
#endif
    return static_cast<T*>(block);
  }

  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < 2 * kHugePage)
      ::operator delete(p);
    else
      std::free(p);
  }

  // Elements made without a value are left as they come (default-initialised),
  // for the caller to fill, on several threads where large.
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const THugePageAllocator<U>&) const {
    return true;
  }
};
