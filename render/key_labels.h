// How the key writes its levels: fixed-point, at most five significant
// digits, three digits after the decimal separator. The window's readout of
// a band's range writes them the same way.
#pragma once

#include <cstdint>

inline constexpr int32_t kKeyPrecision = 5;
inline constexpr int32_t kKeyDigits = 3;
