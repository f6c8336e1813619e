// The pens of the layers over the bands, in pixels at 96 dots per inch
// (scaled with the style's resolution), and their colours.
#pragma once

#include "platform/canvas.h"

inline constexpr platform::TColor kLineColor = 0x202020;
inline constexpr double kLineWidth = 0.6;
inline constexpr double kIndexLineWidth = 1.4;
inline constexpr platform::TColor kMeshColor = 0x707070;
inline constexpr double kMeshWidth = 0.4;
inline constexpr platform::TColor kHullColor = 0x000000;
inline constexpr double kHullWidth = 1.2;
inline constexpr platform::TColor kPointColor = 0x000000;
inline constexpr platform::TColor kPointRimColor = 0xFFFFFF;
inline constexpr double kPointRadius = 1.6;
inline constexpr double kPointRimWidth = 0.6;
inline constexpr platform::TColor kLabelColor = 0x000000;
