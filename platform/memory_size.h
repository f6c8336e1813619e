// How much memory a run may plan for.
#pragma once

#include <cstdint>

namespace platform {

// The machine's physical memory, or the process's address-space limit where
// that is lower (setrlimit RLIMIT_AS); 4 GiB where neither can be read.
int64_t UsableMemoryBytes();

}  // namespace platform
