/*
 * Takes the smaller of physical memory and the soft address-space limit.
 */
#include "platform/memory_size.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

int64_t UsableMemoryBytes() {
  constexpr int64_t kUnknown = int64_t{4} << 30;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 on failure, so both values must be positive before they are multiplied.
  int64_t bytes = pages > 0 && pageSize > 0 ? static_cast<int64_t>(pages) * pageSize : kUnknown;
  rlimit limit{};
  // The limit caps the fallback size too.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    bytes = std::min<int64_t>(bytes, static_cast<int64_t>(limit.rlim_cur));
  return bytes;
}

}  // namespace platform
