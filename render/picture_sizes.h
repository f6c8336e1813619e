// The sizes of the program's pictures, read by the window, the command line,
// the exports, the tests and the fuzz targets alike.
//
// The map is drawn at any size, 337 x 384 pixels until asked otherwise (the
// window's plot box as it opens); the key always keeps its 111 x 271 pixels.
// A side larger than kMaxPlotSide is refused: such pictures would take
// gigabytes.
#pragma once

#include <cstdint>

inline constexpr int32_t kDefaultPlotWidth = 337;
inline constexpr int32_t kDefaultPlotHeight = 384;
inline constexpr int32_t kKeyWidth = 111;
inline constexpr int32_t kKeyHeight = 271;
inline constexpr int32_t kMaxPlotSide = 16384;
