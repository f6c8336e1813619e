// Contour lines cut to a boundary.
//
// A map cut to a boundary (boundary_cut.h) splits the elements the boundary
// runs through into triangles, and neighbouring triangles find a level's
// crossing from different corners, so lines traced from the cut map may
// break where the boundary passes. So the lines are traced from the whole
// map, where they run on unbroken, and each polyline is then clipped to the
// boundary: split where it leaves a ring, its new ends exactly where its
// segments cross the ring's edges. Only the boundary's edges near each
// segment are looked at (TBoundaryIndex).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "contours/blanking.h"
#include "contours/boundary_index.h"
#include "contours/contour_lines.h"
#include "contours/contour_map.h"

// A point of a clipped polyline: one of the line's own (Vertex, its index in
// the line) or where it crosses the boundary (Vertex -1).
struct TClippedPoint {
  TPlanePoint Point;
  int64_t Vertex;
};

// ClipLineToBoundary for many lines, the boundary's index made once.
class TLineClipper {
 public:
  explicit TLineClipper(const TBoundary& boundary) : index_(boundary, false) {}

  // The parts of the polyline (closed: its last point joins its first)
  // inside the boundary, split where it crosses a ring.
  std::vector<std::vector<TClippedPoint>> Clip(const std::vector<TPlanePoint>& line,
                                               bool closed) const;

 private:
  TBoundaryIndex index_;
};

// The parts of a polyline inside the boundary, as TLineClipper finds them.
std::vector<std::vector<TPlanePoint>> ClipLineToBoundary(const TBoundary& boundary,
                                                         const std::vector<TPlanePoint>& line,
                                                         bool closed);

// Lines and the map whose nodes they index.
struct TMapLines {
  std::shared_ptr<const TContourMap> Map;
  std::shared_ptr<const std::vector<TContourLine>> Lines;
};

// The lines of `whole` (TraceContourLines) clipped to the boundary. Their
// map holds only the nodes the clipped lines use (the new ends valued at
// their level) and whole's levels and colours; it has no elements.
TMapLines ClipContourLines(const TContourMap& whole, const TBoundary& boundary);

// Where a run's lines come from: with a boundary, the whole map before the
// cut, clipped to it; without one (Whole empty), the map drawn; or the lines
// the run already clipped (Made).
struct TLineSource {
  std::shared_ptr<const TContourMap> Whole;
  std::shared_ptr<const TBoundary> Boundary;
  TMapLines Made;
};

// The lines of the drawn map as source says.
TMapLines MapLines(const std::shared_ptr<const TContourMap>& drawn, const TLineSource& source);
