/*
 * Checks colour maps from three sides: names and their parsing, single colours sampled at a
 * position from 0 to 1, and the band colours for a number of contour levels. A count of n levels
 * gives n + 1 bands, spread from the map's first colour to its last, or the other way round when
 * reversed. The sample table serves both the position test and the band test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contours/contours.h"
#include "render/colormaps.h"

namespace {

// Lets the tables be written as 0xRRGGBB, whatever order TColor packs its channels in.
constexpr TColor Hex(uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// CIE L* of an sRGB colour (D65 white).
double Lightness(TColor color) {
  // Undoes the sRGB transfer curve, as luminance is a weighted sum of linear light, not of stored
  // channel values.
  auto linear = [](uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2126 * linear(GetRValue(color)) + 0.7152 * linear(GetGValue(color)) +
                   0.0722 * linear(GetBValue(color));
  // The cube root holds above 216 / 24389 and a straight line below; both give 8 at the join, so
  // lightness has no jump there.
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

TEST(Colormaps, NamesReadBackAndUnknownNamesListTheChoices) {
  for (std::string_view name : kColormapNames) EXPECT_EQ(ColormapName(ParseColormap(name)), name);
  // Matching is exact: a capital letter or a trailing space is enough to make a name unknown.
  for (const char* bad : {"Viridis", "", "jet", "grey "}) {
    try {
      ParseColormap(bad);
      // Reached only when ParseColormap accepts the bad name without throwing.
      ADD_FAILURE() << bad;
    } catch (const EColormapError& error) {
      EXPECT_EQ(std::string(error.what()),
                "unknown colour map '" + std::string(bad) +
                    "': expected classic, viridis, cividis, magma, terrain, grey or rdbu");
    }
  }
}

TEST(Colormaps, ClassicIsTheProgramsOwnRamp) {
  for (int32_t count : {1, 2, 3, 9, 30, 200, 255, 256, 1000}) {
    const auto ramp = ComputeColors(count);
    const std::vector<TColor> colors = BandColors(TColormap::Classic, count, false);
    const std::vector<TColor> reversed = BandColors(TColormap::Classic, count, true);
    // A wrong size ends the test here, before the loop indexes the vectors.
    ASSERT_EQ(std::ssize(colors), ramp->Count());
    ASSERT_EQ(std::ssize(reversed), ramp->Count());
    for (int32_t k = 0; k <= count; ++k) {
      EXPECT_EQ(colors[k], ramp->Items(k)) << count << " levels, band " << k;
      EXPECT_EQ(reversed[count - k], ramp->Items(k)) << count << " levels, band " << k;
    }
  }
  EXPECT_EQ(BandColors(TColormap::Classic, 0, false), std::vector<TColor>{Hex(0x0000FF)});
}

// Samples at positions k / 8 worked out separately from the published
// tables (numpy's interp on matplotlib's data and ColorBrewer's colours);
// 0 marks a sample whose channel falls on a half, left out.
struct Samples {
  TColormap map;
  uint32_t colors[9];
};

// The first and last entries are filled in for every map, because the band test compares both
// ends. Grey at 4/8 is a sample left out: 255 / 2 = 127.5.
const Samples kSamples[] = {
    {TColormap::Viridis,
     {0x440154, 0x472D7B, 0x3B528B, 0x2C728E, 0x21908C, 0x28AE80, 0x5DC963, 0xABDC32, 0xFDE725}},
    {TColormap::Cividis,
     {0x00224E, 0x1A386F, 0x434E6C, 0x61656F, 0x7C7B78, 0x9B9376, 0xBBAD6C, 0xDDC958, 0xFEE838}},
    {TColormap::Magma,
     {0x000004, 0x1D1146, 0x50127C, 0x822681, 0xB63779, 0xE65163, 0xFB8761, 0xFEC387, 0xFCFDBF}},
    {TColormap::Terrain, {0x333399, 0, 0x00CC66, 0, 0xFFFF99, 0xBFAD77, 0, 0xBFADAA, 0xFFFFFF}},
    {TColormap::RdBu, {0x67001F, 0, 0, 0, 0xF7F7F7, 0, 0, 0, 0x053061}},
    {TColormap::Grey,
     {0x000000, 0x202020, 0x404040, 0x606060, 0, 0x9F9F9F, 0xBFBFBF, 0xDFDFDF, 0xFFFFFF}},
    {TColormap::Classic, {0x0000FF, 0, 0, 0, 0, 0, 0, 0, 0xFF0000}},
};

TEST(Colormaps, ColoursMatchThePublishedTables) {
  for (const Samples& s : kSamples)
    for (int k = 0; k <= 8; ++k)
      if (s.colors[k] != 0 || k == 0) {  // grey starts at black
        EXPECT_EQ(ColormapColor(s.map, k / 8.0L), Hex(s.colors[k]))
            << ColormapName(s.map) << " at " << k << "/8";
      }
}

TEST(Colormaps, BandsRunFromTheFirstColourToTheLast) {
  for (const Samples& s : kSamples)
    for (int32_t count : {1, 2, 8, 9, 30, 200}) {
      const std::vector<TColor> colors = BandColors(s.map, count, false);
      const std::vector<TColor> reversed = BandColors(s.map, count, true);
      ASSERT_EQ(std::ssize(colors), count + 1);
      EXPECT_EQ(colors.front(), Hex(s.colors[0])) << ColormapName(s.map);
      EXPECT_EQ(colors.back(), Hex(s.colors[8])) << ColormapName(s.map);
      EXPECT_EQ(std::vector<TColor>(colors.rbegin(), colors.rend()), reversed);
      // Eight levels make nine bands, so band 4 sits at 4/8 and can be compared with the middle
      // sample.
      if (count == 8 && s.colors[4] != 0) {
        EXPECT_EQ(colors[4], Hex(s.colors[4])) << ColormapName(s.map);
      }
    }
  EXPECT_EQ(BandColors(TColormap::Viridis, 0, false), std::vector<TColor>{Hex(0x440154)});
  // A single band takes the map's first colour even when reversed.
  EXPECT_EQ(BandColors(TColormap::Viridis, 0, true), std::vector<TColor>{Hex(0x440154)});
  EXPECT_TRUE(BandColors(TColormap::Viridis, -1, false).empty());
}

// Classic, Terrain and RdBu are not in the list; Terrain and RdBu get lighter and darker again
// along the way. The comparison is strict, so neighbouring bands may not share a colour: at 200
// levels grey moves 255 / 200 = 1.275 per band and still changes each time, but beyond 255 levels
// its shades would have to repeat.
TEST(Colormaps, PerceptualMapsRiseInLightnessBandToBand) {
  for (TColormap map : {TColormap::Viridis, TColormap::Cividis, TColormap::Magma, TColormap::Grey})
    for (int32_t count : {1, 9, 30, 200}) {
      const std::vector<TColor> colors = BandColors(map, count, false);
      for (int32_t k = 1; k <= count; ++k)
        EXPECT_LT(Lightness(colors[k - 1]), Lightness(colors[k]))
            << ColormapName(map) << ", " << count << " levels, band " << k;
    }
}

TEST(Colormaps, PositionsOutsideTheMapTakeItsEnds) {
  EXPECT_EQ(ColormapColor(TColormap::Magma, -3.0L), Hex(0x000004));
  EXPECT_EQ(ColormapColor(TColormap::Magma, 7.0L), Hex(0xFCFDBF));
  // NaN compares false with every number, so range checks alone may let it through; it must give
  // the first colour.
  EXPECT_EQ(ColormapColor(TColormap::Magma, std::nanl("")), Hex(0x000004));
  EXPECT_EQ(ColormapColor(TColormap::Terrain, 0.15L), Hex(0x0099FF));  // an anchor
}

}  // namespace
