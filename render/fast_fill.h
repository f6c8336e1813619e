// FastFillTriangle: a triangle with whole-pixel corners filled straight into
// a bitmap's pixels, setting exactly the pixels the canvas's Polygon sets for
// the same three points (Qt's aliased raster fill, odd-even rule, no pen).
//
// The canvas's fill is matched arithmetic for arithmetic rather than by an
// idealised rule, because its own arithmetic decides the pixels on shared
// edges and in degenerate cases: corners become 26.6 fixed point; each edge
// covers the rows whose centres lie in [top, bottom) of its y range, clamped
// to the bitmap; its x at a row centre is tracked in 16.16 fixed point from
// a slope dx / dy that is rounded to a double and truncated to 16.16, and it
// steps by that slope from row to row; x + 1/2 is clamped to the bitmap's
// columns by splitting the edge where it leaves them (with the rasteriser's
// own rounding of the crossing row); and a row is filled from floor(x + 1/2)
// of one crossing up to, not including, that of the next, alternately. So a
// pixel is filled when its centre lies inside the triangle or on its left
// edge, up to the fixed-point slope's error, and zero-area triangles can
// still set pixels where two of their edges round apart.
//
// Corners farther than kFastFillReach from the origin would make the
// rasteriser's 64-bit products overflow or send it down its path-clipping
// branch; FastFillReaches says whether a triangle may take the fast fill,
// and the caller hands the others to the canvas.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bitmap.h"

inline constexpr int32_t kFastFillReach = 16383;

// Whether every corner lies within kFastFillReach of the origin in x and y.
bool FastFillReaches(const std::array<platform::TPoint, 3>& corners);

// Sets the pixels the canvas's Polygon(corners) with a solid brush and a
// clear pen would set to word (see platform::PixelWord). Requires
// FastFillReaches(corners).
void FastFillTriangle(const platform::TPixels& pixels,
                      const std::array<platform::TPoint, 3>& corners, uint32_t word);

// The same pixels, found row by row for every row (FastFillTriangle follows
// the two crossings of each row down the triangle instead, and falls back on
// this when the crossings do not pair up); public so that the tests hold it
// to the canvas too.
void FastFillTriangleRowByRow(const platform::TPixels& pixels,
                              const std::array<platform::TPoint, 3>& corners, uint32_t word);
