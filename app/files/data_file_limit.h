// How large a data file this machine can read, from its usable memory.
//
// A file is read whole into memory and its lines become points, so what a
// reading holds is the text plus the numbers of as many points as the text
// can have lines. A point's line takes at least kMinBytesPerLine characters
// ("0 0 0" and its line end) and its numbers kBytesPerPointRead (X and Y,
// and the value, in 80 bits), so a file of n bytes holds at most
// n + (n / 6 + 1) * 48 bytes: a file fits while that is within the usable
// memory (platform::UsableMemoryBytes()). Read into grid cells (the window's
// grid, the reference engine), a point takes some kBytesPerGridPoint bytes and
// the grid may fill a quarter of the memory, the rest left to the run; never
// fewer than the 4,194,304 points any machine reads.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int64_t kMinBytesPerLine = 6;
inline constexpr int64_t kBytesPerPointRead = 48;
inline constexpr int64_t kBytesPerGridPoint = 100;

// The largest file (bytes) whose text and points fit in usableMemory bytes.
int64_t MaxDataFileBytes(int64_t usableMemory);

// Empty when a file of fileBytes bytes fits in usableMemory; else the reason
// it does not: "too large: <fileBytes> bytes (at most <max> with this
// machine's memory)".
std::string DataFileSizeFault(int64_t fileBytes, int64_t usableMemory);

// The most points read into grid cells with usableMemory bytes.
int64_t MaxGridPoints(int64_t usableMemory);
