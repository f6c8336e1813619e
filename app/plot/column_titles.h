// The three data columns, X, Y and the value, and the titles the grid's
// title row shows for them: the window's default data, the files the program
// writes and the hints that name a column all read them here.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int32_t kDataColumns = 3;
inline constexpr std::array<const char*, kDataColumns> kColumnTitles = {"X", "Y", "Value"};
