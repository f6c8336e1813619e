#include "platform/processor_count.h"

#include <thread>

namespace platform {

int32_t ProcessorCount() {
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int32_t>(count);
}

}  // namespace platform
