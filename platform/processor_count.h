// How many threads a run may use.
#pragma once

#include <cstdint>

namespace platform {

// The threads the machine runs at once (std::thread::hardware_concurrency),
// 1 where that is unknown.
int32_t ProcessorCount();

// The threads the fast engine's stages after reading (tracing, drawing) may
// use: ProcessorCount() until set (the command line's --threads). Their
// results are the same on any number; 1 runs them on the calling thread.
int32_t RunThreads();
void SetRunThreads(int32_t threads);

}  // namespace platform
