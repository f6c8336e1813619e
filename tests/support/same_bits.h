// Bit-for-bit comparison of 80-bit floats, for tests that hold two engines or
// two paths to the same result: 0 and -0 differ, and so do two NaNs with
// different payloads. Only the 10 bytes of the value count, not the padding.
#pragma once

#include <cstring>

namespace test_support {

inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace test_support
