// The fast contour set: TContours (contours.h) traced on plain arrays.
//
// FastCreateContours(mesh, values, count) gives exactly
// ToContourMap(*CreateContours(mesh, values, count)): the same levels and
// colours, the same refined nodes, values and elements, bands and draw
// order, and the same errors with the same messages. Only the work differs:
//  - A level's pass visits only the elements it can cut. An element is left
//    alone at level L unless fl(vmin + t) <= L <= fl(vmax - t) (the first two
//    tracing rules, with their rounded sums; rounding is monotone), so for
//    non-decreasing levels the levels that can cut it form one index range.
//    Elements wait in the bucket of the next level that can cut them and
//    move on after each visit; a pass sorts its bucket, so elements are
//    visited by increasing index as the full scan does, followed by the
//    pieces appended during the pass, in order. The work follows the cuts
//    instead of levels x elements.
//  - Bands by binary search (the count of levels at or below the mean, which
//    is what the downward scan finds for non-decreasing levels), the draw
//    order by counting sort.
// The skipped elements would only have raised float flags where v +- t
// overflows; with levels out of order or values that large, tracing falls
// back to the full scan of every element at every level, so results and
// errors stay the reference's. Arrays are limited only by memory (running
// out raises std::bad_alloc). The window is served every ~1000 elements.
// With threads > 1 the bucket scan runs on that many threads
// (fast_trace_chunks.h) and the map is the same, bit for bit.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "contours/contour_map.h"
#include "mesh/fast_mesh.h"

// Below this magnitude v + t and v - t cannot overflow (t is 1e-15 of the
// largest magnitude), nor can a value interpolated between two such values:
// tracing values all below it raises no float error. (A NaN is not below
// it either: such values take the full scan.)
inline constexpr long double kSafeMagnitude = std::numeric_limits<long double>::max() / 4;

// The contour map of values (one per node of mesh) at count levels.
TContourMap FastCreateContours(const TFastMesh& mesh, const std::vector<long double>& values,
                               int32_t count, int32_t threads = 1);

// The contour map of the given levels and colours: what TContours'
// constructor makes of the same four arguments, as a map.
TContourMap FastTraceContours(const TFastMesh& mesh, const std::vector<long double>& values,
                              const std::vector<long double>& levels,
                              const std::vector<TColor>& colors, int32_t threads = 1);

// The same of a mesh done with: the map takes over its node store where it
// has room for the nodes tracing adds (TFastMesh::ReserveNodeRoom) instead of
// copying it; the mesh keeps its extents and elements.
TContourMap FastCreateContours(TFastMesh&& mesh, const std::vector<long double>& values,
                               int32_t count, int32_t threads = 1);
TContourMap FastTraceContours(TFastMesh&& mesh, const std::vector<long double>& values,
                              const std::vector<long double>& levels,
                              const std::vector<TColor>& colors, int32_t threads = 1);

// ComputeLevels and ComputeColors (contours.h) on vectors.
std::vector<long double> FastComputeLevels(const std::vector<long double>& values, int32_t count);
std::vector<TColor> FastComputeColors(int32_t count);
