/*
 * Reads the kernel's status text for this process, picks two sizes out of it by field name, and
 * formats byte counts for display.
 */
#include "platform/process_memory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// The value of the line "name:   1234 kB" in status, in bytes.
int64_t KilobyteField(std::string_view status, std::string_view name) {
  size_t at = 0;
  while (at < status.size()) {
    // On a last line without a newline, find gives npos and min turns it into the text's end; at
    // then lands past the end and the loop stops.
    const size_t end = std::min(status.find('\n', at), status.size());
    const std::string_view line = status.substr(at, end - at);
    at = end + 1;
    // The colon must follow the name directly, so a longer field name with the same beginning does
    // not match.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':')
      continue;
    int64_t kilobytes = 0;
    bool digits = false;
    for (char c : line.substr(name.size() + 1)) {
      if (c >= '0' && c <= '9') {
        kilobytes = kilobytes * 10 + (c - '0');
        digits = true;
      } else if (digits) {
        break;
      }
    }
    // Only the first run of digits counts: "VmRSS:   1234 kB" gives 1234 * 1024 = 1263616.
    return digits ? kilobytes * 1024 : 0;
  }
  return 0;
}

}  // namespace

TProcessMemory ParseProcessStatus(std::string_view status) {
  return {KilobyteField(status, "VmRSS"), KilobyteField(status, "VmHWM")};
}

TProcessMemory ProcessMemory() {
  std::ifstream file("/proc/self/status");
  if (!file) return {};
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseProcessStatus(text);
}

bool ResetPeakMemory() {
  // "5" resets the peak resident size (Linux 4.0 and later).
  std::ofstream file("/proc/self/clear_refs");
  if (!file) return false;
  file << "5";
  // Flushed here so that a write the kernel refuses shows in the stream state returned below.
  file.flush();
  return static_cast<bool>(file);
}

std::string MemorySizeText(int64_t bytes) {
  if (bytes <= 0) return {};
  const char* units[] = {"kB", "MB", "GB", "TB"};
  double size = static_cast<double>(bytes) / 1000;
  int unit = 0;
  // From 999.5 on, %.0f would print 1000, so the next unit is taken: 999600000 bytes become 999.6
  // MB, then 0.9996 GB, printed as "Memory 1.0 GB".
  while (size >= 999.5 && unit < 3) {
    size /= 1000;
    ++unit;
  }
  char text[32];
  // One decimal below 10 ("2.4 GB"), whole numbers above ("350 MB").
  std::snprintf(text, sizeof text, size < 9.95 ? "Memory %.1f %s" : "Memory %.0f %s", size,
                units[unit]);
  return text;
}

}  // namespace platform
