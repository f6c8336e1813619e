/*
 * Checks that resident and peak memory are read from status text and from the running process, and
 * that a size is worded for display. Parsing takes a kB as 1024 bytes, while the display text
 * counts in powers of 1000.
 */
#include "platform/process_memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProcessStatus, ReadsTheResidentAndPeakSizes) {
  const char* status =
      "Name:\tcontourplot\nVmPeak:\t 9000 kB\nVmHWM:\t   2048 kB\nVmRSS:\t   1024 kB\n"
      "Threads:\t3\n";
  const platform::TProcessMemory memory = platform::ParseProcessStatus(status);
  EXPECT_EQ(memory.ResidentBytes, 1024 * 1024);
  EXPECT_EQ(memory.PeakBytes, 2048 * 1024);
}

TEST(ProcessStatus, AMissingOrBrokenFieldIsZero) {
  // VmRSSX guards against matching a field by its prefix alone. No text here has a VmHWM field, so
  // the peak is zero each time.
  for (const char* status : {"", "VmRSS:\n", "VmRSSX:\t12 kB\n", "VmRSS:\tmany kB\n"}) {
    const platform::TProcessMemory memory = platform::ParseProcessStatus(status);
    EXPECT_EQ(memory.ResidentBytes, 0) << status;
    EXPECT_EQ(memory.PeakBytes, 0) << status;
  }
}

TEST(ProcessStatus, ThisProcessHasAResidentSizeNoLargerThanItsPeak) {
  platform::ResetPeakMemory();  // best effort: the peak may count from the start
  const platform::TProcessMemory memory = platform::ProcessMemory();
  EXPECT_GT(memory.ResidentBytes, 0);
  EXPECT_GE(memory.PeakBytes, memory.ResidentBytes);
}

TEST(MemorySizeText, ThreeDigitsAtMostInDecimalUnits) {
  struct Case {
    int64_t Bytes;
    const char* Text;
  };
  // 999'600 would round to 1000 kB, four digits, so it moves up to 1.0 MB; 999'400 still fits as
  // 999 kB.
  const std::vector<Case> cases = {
      {0, ""},
      {512'000, "Memory 512 kB"},
      {999'400, "Memory 999 kB"},
      {999'600, "Memory 1.0 MB"},
      {2'400'000, "Memory 2.4 MB"},
      {350'000'000, "Memory 350 MB"},
      {2'400'000'000, "Memory 2.4 GB"},
      {12'000'000'000, "Memory 12 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MemorySizeText(c.Bytes), c.Text) << c.Bytes;
}

}  // namespace
