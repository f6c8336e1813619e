// The five points the program starts with: the corners of a 100 x 100 square
// at value 0 and a peak of 1000 at its centre. Kept in one place so the
// window's grid and the command line without a data file plot the same map.
#pragma once

#include "app/plot/column_titles.h"

inline constexpr int kDefaultDataCols = kDataColumns;

// Row by row from the title row, as the grid shows them.
inline constexpr const char* kDefaultData[][kDefaultDataCols] = {
    {kColumnTitles[0], kColumnTitles[1], kColumnTitles[2]},
    {"0", "0", "0"},
    {"100", "0", "0"},
    {"100", "100", "0"},
    {"0", "100", "0"},
    {"50", "50", "1000"},
};
