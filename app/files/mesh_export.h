// The contour set as JSON, for scripts and for checking the program's numbers.
//
//   {"extents": [MinX, MinY, MaxX, MaxY],
//    "triangles": [[a, b, c], ...],        the mesh as built from the grid, with
//                                          the hull filled and long triangles
//                                          left out when the run asked for it
//    "levels": [...], "colors": ["#rrggbb", ...],
//    "nodes": [[x, y, value], ...],        the traced mesh and its values
//    "elements": [[n0, n1, n2], ...],
//    "bands": [...], "draw_order": [...]}
//
// Every float is written with 21 significant digits, always with a '.' (the
// user's locale plays no part), so each 80-bit value reads back exactly.
// The text goes out in chunks through a sink, so a large mesh is never held
// as one string.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/plot/plot_driver.h"

using TTextSink = std::function<void(std::string_view)>;

// The 21-significant-digit text of value, as printf's "%.21Lg" in the C locale.
std::string JsonNumber(long double value);

// Writes the JSON of a run: the built mesh (its extents and triangles) and
// the contour map traced from it. Either engine's run gives the same bytes.
void WriteMeshJson(const TPlotRun& run, const TTextSink& sink);

// The same JSON as one string.
std::string MeshJson(const TPlotRun& run);
