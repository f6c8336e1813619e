// The readable key's marks: which values its bar is labelled with, and at
// which rows.
//
// The bar shows the bands bottom to top, lowest first, each as high as the
// others. Its ends carry the data's lowest and highest values; between them
// every k-th level (KeyLabelLevels: k = 1, 2, 5, 10, ..., on the roundest
// level) labels its band boundary, and a level whose label would touch an
// end's is left out, so no two labels overlap. Every label carries the
// decimals the level step needs (LevelDecimals), the end values too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TKeyMark {
  int32_t Row = 0;  // the row the label is centred on
  std::string Text;
};

// The row of the boundary below band k of bands (k = 0: the bar's bottom,
// k = bands: its top) on a bar from top down to bottom (excluded).
int32_t KeyBandEdge(int32_t top, int32_t bottom, int32_t bands, int32_t k);

// The marks of a bar from top to bottom for ascending levels and the data's
// lowest and highest values (ends without a finite value are not labelled),
// for labels labelHeight pixels high kept gap pixels apart. Ordered from the
// bottom up.
std::vector<TKeyMark> ReadableKeyMarks(std::span<const long double> levels, long double low,
                                       long double high, int32_t top, int32_t bottom,
                                       int32_t labelHeight, int32_t gap);
