// How many threads a run may use.
#pragma once

#include <cstdint>

namespace platform {

// The threads the machine runs at once (std::thread::hardware_concurrency),
// 1 where that is unknown.
int32_t ProcessorCount();

}  // namespace platform
