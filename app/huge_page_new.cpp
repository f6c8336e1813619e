// The program's operator new: blocks of 4 MiB and more (the points, the
// triangulation's arrays, the mesh, the traced map) are aligned to 2 MiB and
// offered to the kernel for transparent huge pages. A large run fills
// hundreds of megabytes once and then reads them at random: with huge pages
// it takes one page fault per 2 MiB instead of one per 4 KiB (a large part
// of such a run's time in a virtual machine) and far fewer misses of the
// address translation cache. Smaller blocks come from malloc as usual, and
// every block goes back through free, as the library's operator delete
// does. Only the program has it (not the tests), and not under sanitizers,
// which bring their own.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = 2 * kHugePage;

void* Allocate(std::size_t bytes) {
  if (bytes < kLargeBlock) return std::malloc(bytes == 0 ? 1 : bytes);
  if (bytes > SIZE_MAX - kHugePage) return nullptr;
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
  if (block) madvise(block, rounded, MADV_HUGEPAGE);  // only advice: failure is harmless
#endif
  return block;
}

}  // namespace

void* operator new(std::size_t bytes) {
  for (;;) {
    if (void* block = Allocate(bytes)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* operator new[](std::size_t bytes) { return operator new(bytes); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#endif
