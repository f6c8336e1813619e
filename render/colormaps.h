// Colour maps: the colours of a map's bands.
//
// classic is the program's own ramp from blue to red (ComputeColors, the
// colours every picture had before maps could be chosen, kept bit for bit);
// viridis, cividis (readable with red-green colour blindness) and magma are
// perceptually uniform, their lightness rising from first colour to last, as
// does grey's; terrain is hypsometric (sea blues, lowland greens, highland
// browns, white peaks); rdbu is diverging, red to white to blue.
//
// The bands of a map with N levels take the colours at positions k / N
// (k = 0 .. N): the lowest band the map's first colour, the highest its last,
// the others evenly between. Reversed, the same colours run the other way.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "containers/lists.h"

enum class TColormap { Classic, Viridis, Cividis, Magma, Terrain, Grey, RdBu };

// Names as the command line and the window write them, in menu order.
inline constexpr std::array<std::string_view, 7> kColormapNames = {
    "classic", "viridis", "cividis", "magma", "terrain", "grey", "rdbu"};
static_assert(kColormapNames.size() == static_cast<size_t>(TColormap::RdBu) + 1,
              "a name for every colour map, in the enum's order");

class EColormapError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

std::string_view ColormapName(TColormap map);
// "classic, viridis, cividis, magma, terrain, grey or rdbu"
std::string ColormapNameList();
// Throws EColormapError "unknown colour map '<name>': expected " and the
// list of names.
TColormap ParseColormap(std::string_view name);

// The map's colour at position (0 .. 1, clamped; NaN gives the first
// colour): its anchors interpolated channel by channel in 80-bit arithmetic
// and each rounded to 0 .. 255, halves to even.
TColor ColormapColor(TColormap map, long double position);

// The levelCount + 1 band colours, lowest band first. Classic is
// ComputeColors' ramp; with no levels the one band takes the first colour.
std::vector<TColor> BandColors(TColormap map, int32_t levelCount, bool reverse);
