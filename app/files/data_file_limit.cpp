#include "app/files/data_file_limit.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kMinGridPoints = int64_t{1} << 22;
// Rows are counted in 32 bits, the title row among them.
constexpr int64_t kMaxGridRows = std::numeric_limits<int32_t>::max() - 1;

}  // namespace

int64_t MaxDataFileBytes(int64_t usableMemory) {
  // n + (n / 6 + 1) * 48 <= memory, solved for n: n <= (memory - 48) * 6 / 54.
  const int64_t room = usableMemory - kBytesPerPointRead;
  if (room <= 0) return 0;
  return room / (kMinBytesPerLine + kBytesPerPointRead) * kMinBytesPerLine;
}

std::string DataFileSizeFault(int64_t fileBytes, int64_t usableMemory) {
  const int64_t most = MaxDataFileBytes(usableMemory);
  if (fileBytes <= most) return {};
  return "too large: " + std::to_string(fileBytes) + " bytes (at most " + std::to_string(most) +
         " with this machine's memory)";
}

int64_t MaxGridPoints(int64_t usableMemory) {
  return std::min(kMaxGridRows, std::max(kMinGridPoints, usableMemory / 4 / kBytesPerGridPoint));
}
