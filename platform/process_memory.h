// How much memory this process holds, for the window's status bar.
//
// Read from the kernel's account of the process (/proc/self/status on
// Linux): the resident size now (VmRSS) and the highest it has been
// (VmHWM). The peak can be set back to the present size (where the kernel
// allows it), so that the peak read after a run is the run's own. Where the
// account cannot be read the sizes are 0. The parsing is a plain function
// of the text, so it is tested without a process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct TProcessMemory {
  int64_t ResidentBytes = 0;  // VmRSS
  int64_t PeakBytes = 0;      // VmHWM
};

// The sizes named in status, a /proc/<pid>/status text; 0 for a size it
// lacks or that does not read.
TProcessMemory ParseProcessStatus(std::string_view status);

// This process's sizes now.
TProcessMemory ProcessMemory();

// Sets the peak back to the resident size now; false where the kernel
// does not allow it (the peak then counts from the process's start).
bool ResetPeakMemory();

// "Memory 2.4 GB", "Memory 350 MB": a size in decimal units, three digits
// at most; "" for 0.
std::string MemorySizeText(int64_t bytes);

}  // namespace platform
