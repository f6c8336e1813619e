// Key labels that are never cut.
//
// The key's font follows its box height alone, so a few levels give a font
// so large that the widest label runs past the key's right edge, and a cut
// number reads as another number ("100.000" shows as "100.00"). Where that
// happens the key takes the largest smaller font size at which every label
// fits between its x position and the right edge; where all labels fit the
// font size is left as it is, so such keys stay the same to the pixel.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/canvas.h"

// The font size for labels written at x on a key width pixels wide, starting
// from fontSize (points): fontSize when every label fits, otherwise the
// largest smaller size at which all fit, and 1 when none does. A size of 0 or
// 1 is kept. Measures with canvas's font, whose Size it leaves at the result.
int32_t FitKeyFontSize(platform::TCanvas& canvas, std::span<const std::string> labels, int32_t x,
                       int32_t width, int32_t fontSize);
