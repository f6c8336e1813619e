/*
 * Turns a position from 0 to 1 into a colour by finding the two anchors around it and blending
 * them channel by channel. BandColors spreads its bands evenly over that range, except for the
 * classic ramp, which it takes from ComputeColors. Names and enum values convert through their
 * shared index in kColormapNames.
 */
#include "render/colormaps.h"

#include <algorithm>
#include <cmath>

#include "contours/contours.h"
#include "render/colormap_tables.h"

namespace {

uint32_t Channel(long double share) {
  return static_cast<uint32_t>(std::llrint(std::clamp(share, 0.0L, 1.0L) * 255.0L));
}

long double Between(double from, double to, long double fraction) {
  return from + (static_cast<long double>(to) - from) * fraction;
}

// The table's anchor index below position and the fraction of the way to the
// next anchor.
std::pair<size_t, long double> Segment(const TColormapTable& table, long double position) {
  // The table must hold at least two anchors, because the caller reads both index and index + 1.
  const size_t last = table.Colors.size() - 1;
  if (table.Positions.empty()) {
    const long double scaled = position * static_cast<long double>(last);
    // Capped so that position 1 stays in the final segment: with 5 anchors, 0.6 scales to 2.4,
    // giving index 2 and fraction 0.4, while 1 gives index 3 and fraction 1.
    const size_t index = std::min(static_cast<size_t>(scaled), last - 1);
    return {index, scaled - static_cast<long double>(index)};
  }
  // A position equal to an inner anchor belongs to the segment above it, with fraction 0.
  size_t index = 0;
  while (index + 1 < last && table.Positions[index + 1] <= position) ++index;
  const long double from = table.Positions[index];
  return {index, (position - from) / (table.Positions[index + 1] - from)};
}

}  // namespace

std::string_view ColormapName(TColormap map) { return kColormapNames[static_cast<size_t>(map)]; }

std::string ColormapNameList() {
  std::string names;
  for (size_t i = 0; i < kColormapNames.size(); ++i) {
    if (i > 0) names += i + 1 == kColormapNames.size() ? " or " : ", ";
    names += kColormapNames[i];
  }
  return names;
}

TColormap ParseColormap(std::string_view name) {
  for (size_t i = 0; i < kColormapNames.size(); ++i)
    if (kColormapNames[i] == name) return static_cast<TColormap>(i);
  throw EColormapError("unknown colour map '" + std::string(name) + "': expected " +
                       ColormapNameList());
}

TColor ColormapColor(TColormap map, long double position) {
  const TColormapTable table = ColormapTable(map);
  // Must come before Segment, which converts the scaled position to size_t; that conversion is
  // undefined for NaN or a negative value.
  if (!(position > 0.0L)) position = 0.0L;  // NaN too
  position = std::min(position, 1.0L);
  const auto [index, fraction] = Segment(table, position);
  const TRgb& from = table.Colors[index];
  const TRgb& to = table.Colors[index + 1];
  return RGB(Channel(Between(from.Red, to.Red, fraction)),
             Channel(Between(from.Green, to.Green, fraction)),
             Channel(Between(from.Blue, to.Blue, fraction)));
}

std::vector<TColor> BandColors(TColormap map, int32_t levelCount, bool reverse) {
  std::vector<TColor> colors;
  if (levelCount < 0) return colors;
  // Classic without levels takes the other branch, whose loop then runs once, at position 0.
  if (map == TColormap::Classic && levelCount > 0) {
    const auto classic = ComputeColors(levelCount);
    for (int32_t k = 0; k < classic->Count(); ++k) colors.push_back(classic->Items(k));
  } else {
    for (int32_t k = 0; k <= levelCount; ++k) {
      const long double position =
          levelCount == 0 ? 0.0L : static_cast<long double>(k) / levelCount;
      colors.push_back(ColormapColor(map, position));
    }
  }
  if (reverse) std::reverse(colors.begin(), colors.end());
  return colors;
}
