// Painting a TContourMap as a filled map.
//
// The same picture, pixel for pixel, and the same errors as DrawContours
// (draw_contours.h) paints for the contour set the map was made from: every
// element is filled in its band's colour, in the map's draw order, each
// corner rounded to a pixel by PlotPixel. Works for maps from either engine.
//
// It gets there faster: each node's pixel is worked out once (TNodePixels,
// fast_node_pixels.h) and each triangle is filled straight into the pixels
// by FastFillTriangle (fast_fill.h), which sets the pixels the canvas's
// polygon fill sets; only triangles reaching farther off the bitmap than the
// fast fill handles go through the canvas. On a canvas without pixels of its
// own (a pixmap, a widget) every triangle goes through the canvas.
//
// With threads > 1 the node pixels are worked out on that many threads and
// the draw order is cut into as many runs, each filled on a thread into a
// layer of its own; the layers are laid over the picture in draw order, so
// every pixel ends as the one-by-one fill leaves it. A triangle the fast
// fill refuses (or an unknown corner) ends the threads' part: from it on the
// triangles go through the canvas one by one.
#pragma once

#include <cstdint>

#include "contours/contour_map.h"
#include "platform/bitmap.h"

// Paints elements DrawOrder[0 .. Elements.size() - 1] of map.
void DrawContourMap(const TContourMap& map, platform::TBitmap& bitmap, long double MinX,
                    long double MinY, long double MaxX, long double MaxY, int32_t threads = 1);
// The same on a raster canvas of width x height pixels (its viewport's size
// when it has one).
void DrawContourMap(const TContourMap& map, platform::TCanvas& canvas, int32_t width,
                    int32_t height, long double MinX, long double MinY, long double MaxX,
                    long double MaxY, int32_t threads = 1);
