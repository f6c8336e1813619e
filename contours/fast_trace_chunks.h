// TraceOnThreads: the fast tracer's bucket scan on several threads, giving
// the very map the single thread gives.
//
// A cut changes only its own element and appends its own nodes and pieces,
// so the elements are dealt out in ranges (a few per thread) and each range
// is traced alone, level by level, its new nodes and pieces kept apart and
// every cut logged. On one thread a level's pass visits the elements by
// increasing number (the pieces appended in the pass last, in the order they
// came) and a cut appends as many nodes as pieces, so merging the ranges'
// logs level by level by the element's single-thread number gives the order
// in which the single thread appends: the join numbers the new nodes and
// pieces so and copies them into place. Any error, a float flag raised, or
// counts near the 32-bit limit make it give up (false): tracing on one thread
// then raises the error where it arises. The calling thread keeps the window
// alive meanwhile; a pump's exception ends the run.
#pragma once

#include <cstdint>
#include <vector>

#include "contours/contour_map.h"
#include "mesh/node_extents.h"

// Traces the elements of map (untraced, corners into nodes and values) at
// its levels (non-decreasing, values well within the float range) on the
// given number of threads, and fills in its nodes and values. On false the
// map's elements are left half-traced and its nodes empty. With `store`
// (nodes itself, of a mesh done with), the map takes the store over when it
// has room for the additions, instead of a copy; on false it is given back.
bool TraceOnThreads(TContourMap& map, const std::vector<TNode>& nodes,
                    const std::vector<long double>& values, long double tolerance,
                    const TNodeExtents& extents, int32_t threads,
                    std::vector<TNode>* store = nullptr);
