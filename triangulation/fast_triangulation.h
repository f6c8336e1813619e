// FastTriangulate: the rows of Triangulate (triangulate.h, exact in-circle
// policy), bit for bit and in the same order, without its quadratic scan.
//
// The same enclosing rectangle (enclosing_rectangle.h), the same insertions
// in list order into a TFastDiagram (fast_diagram.h, which explains why its
// point location finds exactly the reference's triangles), the same rows in
// slot order, the same failures with the same messages: no points, one point
// or one X or one Y (the flat rectangle's first insertion), floating-point
// overflow in the rectangle or in a new triangle's circle. Unlike the
// reference's vertex list it holds as many points as memory allows.
//
// The arithmetic decides the mode, once per run, from the coordinates' sizes:
//   - locating, quiet centres: every coordinate 0 or of magnitude between
//     2^-1000 and 2^1000 (about 1e-301 to 1e301). The predicates are exact,
//     and a circumcircle can raise a floating-point error only for corners on
//     one line, so centres are computed only then.
//     When moreover every such magnitude lies within [2^-170, 2^238), each
//     test is first tried in double (fast_in_circle.h), exact all the same.
//   - locating: the rectangle's sides below 2^4000 and no nonzero coordinate
//     below 2^-3990 in magnitude: every degree-4 product of coordinate
//     differences stays on a grid of normal floats without overflowing, so
//     in-circle and orientation tests are exact and raise no flag (the
//     skipped tests of the reference would raise none either); every centre
//     is computed, as the reference does, for its errors.
//   - scanning: anything else (a flat rectangle, non-finite coordinates,
//     sides beyond 2^4000, tiny magnitudes): each insertion repeats the
//     reference's search test for test, with the reference's choice of
//     predicates (wide_predicates.h where exact_predicates.h could lose
//     bits). As slow as the reference, and as exact.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "triangulation/point_lists.h"

// Triangle slots are 32-bit: two per point and the rectangle's two.
inline constexpr int64_t kMaxFastTriangulatedPoints = (INT32_MAX - 2) / 2;

// How a run went, for tests and measurements.
struct TFastTriangulationReport {
  bool Locating = false;       // not scanning
  bool QuietCentres = false;   // centres only for corners on one line
  bool DoubleFilters = false;  // tests tried in double first
  int64_t Fallbacks = 0;       // insertions that scanned although locating
  int64_t Rounds = 0;          // insertion rounds on several threads
  int64_t Retries = 0;         // holes worked out again after losing a triangle
  int64_t Alone = 0;           // points inserted on their own while in rounds
  int64_t OneByOne = 0;        // points inserted in runs one by one while in rounds
};

// Rows identical, in the same order, to Triangulate(points): the corners of
// each triangle as indices into points, counter-clockwise. points is only
// read. Fails as Triangulate does, with the same exception types and
// messages, but for its limit on the number of points; std::bad_alloc
// passes through. Calls platform::ProcessMessages() and reports progress
// every 1024 points or round. threads above 1 insert in rounds on that many
// threads (fast_diagram.h) where the coordinates allow: the same rows, or the
// same failure, on any number.
std::vector<std::array<int32_t, 3>> FastTriangulate(const std::vector<TFloatPoint>& points,
                                                    TFastTriangulationReport* report = nullptr,
                                                    int32_t threads = 1);
