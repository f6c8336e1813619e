// How much a plot run may ask for, checked before the work starts.
//
// The contour count is the one input that can ask for unbounded work: the
// levels, colours and key labels grow with it, and each level crossing a
// triangle cuts it into more pieces. Before the contour set is made, the run
// estimates from the triangles, the values and the levels how many elements
// the traced mesh can have, and refuses a count whose estimate passes a
// limit, with a message that names it. The estimate is an upper bound of
// what tracing makes, and each engine is held to its own:
//  - the fast engine (tracing visits only the elements a level can cut): the
//    bound of fast_trace_bound.h, which follows the levels each triangle's
//    values actually span (2c + 1 pieces for a triangle crossed c times
//    beside a peak, about c^2 when most levels lie below its middle corner),
//    and a limit of memory: MaxFastTracedElements();
//  - the reference (every element visited at every level, lists of fixed
//    size): its coarser estimate, (c + 1)^2 pieces a triangle and the element
//    visits they take, with its limits kMaxTracedElements and
//    kMaxTracingSteps.
// Running out of memory anyway ends the run with kOutOfMemoryMessage.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

inline constexpr int32_t kMaxContourLevels = 1000000;
// The fast engine: about 64 bytes a node, as many nodes as elements, and 20
// bytes an element (corners, band, place in the draw order).
inline constexpr int64_t kBytesPerTracedElement = 84;
// The traced elements the fast engine's bound may reach: as many as fill half
// the usable memory (platform/memory_size.h; some 140 million with 24 GB, a
// minute or two of tracing), and never fewer than 4 million.
int64_t MaxFastTracedElements();
// The reference: about half a gigabyte of traced mesh.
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

// How the engine traces: the reference visits every element for every level,
// the fast engine only the elements a level can cut.
enum class TTracing { EveryElementPerLevel, OnlyCutElements };

struct TContourWork {
  int64_t Crossings = 0;       // levels within the value span of each triangle, summed
  int64_t TracedElements = 0;  // at most, after tracing
  int64_t TracingSteps = 0;    // at most; estimated for EveryElementPerLevel only
};

// The estimate for count levels (1 .. kMaxContourLevels) over the triangles
// (corner indices into values) and the values at their corners, as the
// engine that traces them makes it. Figures are capped at 10^18.
TContourWork EstimateContourWork(const std::vector<std::array<int32_t, 3>>& triangles,
                                 const std::vector<long double>& values, int32_t count,
                                 TTracing tracing);

// Throws EPlotLimitError when count levels pass a limit: "Too many contour
// levels: <count> (at most 1000000)", or "Too many contour levels for this
// data: <count> (at most <n> for these points and values)" with the largest
// count within the engine's limits. Counts below 1 pass: the contour set
// refuses them with its own messages.
void CheckContourWork(const std::vector<std::array<int32_t, 3>>& triangles,
                      const std::vector<long double>& values, int32_t count, TTracing tracing);

// The same for levels given as a list (non-decreasing): throws
// EPlotLimitError "Too many contour levels for this data: <n> levels (the
// traced map would pass this engine's limits)" where they pass a limit.
void CheckContourLevels(const std::vector<std::array<int32_t, 3>>& triangles,
                        const std::vector<long double>& values,
                        const std::vector<long double>& levels, TTracing tracing);
