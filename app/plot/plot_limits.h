// How much a plot run may ask for, checked before the work starts.
//
// The contour count is the one input that can ask for unbounded work: the
// levels, colours and key labels grow with it, and tracing scans every
// element once per level while each level crossing a triangle cuts it into
// more pieces. Before the contour set is made, the run estimates from the
// mesh and the values how many pieces the traced mesh will have and how many
// element visits tracing takes (each level visits every piece there is), and
// refuses a count whose estimate passes a limit, with a message that names
// it. The estimate is an upper bound: a level can cut every piece the earlier
// levels left above it, so a triangle crossed by c levels ends in at most
// (c + 1)^2 pieces (about c^2 / 2 in general, 2c + 1 when two corners share a
// value). Running out of memory anyway ends the run with kOutOfMemoryMessage.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

inline constexpr int32_t kMaxContourLevels = 1000000;
// About half a gigabyte of traced mesh.
inline constexpr int64_t kMaxTracedElements = int64_t{4} << 20;
// Element visits of the reference tracing, as estimated: at most some tens
// of seconds where the estimate is reached, usually far less.
inline constexpr int64_t kMaxTracingSteps = int64_t{4000000000};

inline constexpr const char* kOutOfMemoryMessage = "Not enough memory to complete this plot";

// A run that would pass one of the limits above, or ran out of memory.
class EPlotLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TContourWork {
  int64_t Crossings = 0;       // level crossings through the mesh's triangles
  int64_t TracedElements = 0;  // at most, after tracing
  int64_t TracingSteps = 0;    // at most
};

// How the engine traces: the reference visits every element for every level,
// the fast engine only the elements a level can cut.
enum class TTracing { EveryElementPerLevel, OnlyCutElements };

// The estimate for count levels (1 .. kMaxContourLevels) over the triangles
// (corner indices into values) and the values at their corners.
TContourWork EstimateContourWork(const std::vector<std::array<int32_t, 3>>& triangles,
                                 const std::vector<long double>& values, int32_t count);

// Throws EPlotLimitError when count levels pass a limit: "Too many contour
// levels: <count> (at most 1000000)", or "Too many contour levels for this
// data: <count> (at most <n> for these points and values)" with the largest
// count within the limits. The tracing steps count only for
// EveryElementPerLevel. Counts below 1 pass: the contour set refuses them
// with its own messages.
void CheckContourWork(const std::vector<std::array<int32_t, 3>>& triangles, const std::vector<long double>& values,
                      int32_t count, TTracing tracing);
