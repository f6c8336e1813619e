// Painting a contour set as a filled map.
//
// Every element of the contour set's traced mesh is filled, without outline,
// in the colour of its band and in the set's draw order (band 0 first), so
// where two triangles cover a pixel the later, higher band decides it. The
// data's bounding box is stretched over the whole bitmap, without margin and
// with Y pointing up, X and Y scaled independently: MinX maps to column 0 and
// MaxX to column W (the edge just past the last column), MaxY to row 0 and
// MinY to row H. Each corner is rounded once to a whole pixel, so triangles
// sharing an edge share its pixel end points, and the canvas's fill (pixel
// centres inside the outline) then leaves neither gaps between them nor paint
// outside the triangulated area.
#pragma once

#include <array>
#include <cstdint>

#include "containers/lists.h"
#include "contours/contours.h"
#include "platform/bitmap.h"

// The pixel point of the data point (x, y) on a width x height bitmap:
//   px = round(width  * (x - MinX) / (MaxX - MinX))
//   py = round(height * (MaxY - y) / (MaxY - MinY))
// each in 80-bit arithmetic in the order written, halves to even. A zero
// range fails with "Floating point division by zero" ("Invalid floating point
// operation" for 0 / 0), an overflowing step with "Floating point overflow",
// and a result outside the 32-bit range with "Invalid floating point
// operation".
platform::TPoint PlotPixel(long double x, long double y, int32_t width, int32_t height,
                           long double MinX, long double MinY, long double MaxX, long double MaxY);

// Fills the triangle with corners (X[j], Y[j]), in corner order, in color.
void FillTriangle(platform::TBitmap& bitmap, const std::array<long double, 3>& X,
                  const std::array<long double, 3>& Y, TColor color, long double MinX,
                  long double MinY, long double MaxX, long double MaxY);

// Paints every element of contours.Mesh in the order of contours.DrawOrder.
void DrawContours(const TContours& contours, platform::TBitmap& bitmap, long double MinX,
                  long double MinY, long double MaxX, long double MaxY);
