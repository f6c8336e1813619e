// TMapStyle: what a map picture shows besides the classic bands and key, and
// how: true scale, axes, titles, print resolution, and the layers drawn over
// the bands (lines, labels, points, mesh, hull).
//
// One style serves the window, the command line and every export, so that a
// map looks the same wherever it is drawn. A default TMapStyle is the classic
// picture, pixel for pixel: every option is off until chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class TAspect { Fill, Equal };

// Print resolutions from a quarter of the screen's 96 dots per inch to 25
// times it (a 16384-pixel side is reached long before).
inline constexpr int32_t kMinDpi = 24;
inline constexpr int32_t kMaxDpi = 2400;

// Index lines every 2nd to every 1000th level.
inline constexpr int32_t kMaxIndexEvery = 1000;

struct TMapStyle {
  // The map's frame and what is written around it.
  TAspect Aspect = TAspect::Fill;     // Equal: one unit of X and of Y the same length
  bool Axes = false;                  // a frame with ticks and labels
  std::optional<std::string> XLabel;  // none: the data's column name
  std::optional<std::string> YLabel;
  std::string Units;  // the key's title; empty: none
  std::string Title;  // above the map; empty: none
  int32_t Dpi = 0;    // 0: pictures at the screen's resolution, as always

  // Layers over the bands.
  bool Lines = false;      // every level as a line
  int32_t IndexEvery = 0;  // every k-th line thicker; 0: none
  bool Labels = false;     // level values along the lines
  bool Points = false;     // markers at the data points
  bool Mesh = false;       // the triangle edges
  bool Hull = false;       // the outline of the triangulated area
};
