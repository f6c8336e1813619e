// The titles a data file gives the columns chosen as X and Y, for the axes.
//
// A file with a header row names them there (the fields the column choice
// picks, by position or by name); a file without one, an unreadable file or
// the default points leave the grid's titles "X" and "Y".
#pragma once

#include <string>
#include <vector>

#include "render/map_layout.h"

TAxisTitles DataColumnTitles(const std::string& path, const std::vector<std::string>& columns);
