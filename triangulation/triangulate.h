// Triangulate: the Delaunay triangulation of a list of points.
//
// The points go one by one, in list order, into a Voronoi diagram whose
// enclosing rectangle reaches beyond the points' extents by half their width
// on the left and right and half their height below and above (at least by
// one unit in the last place, so that no point lies on a side). The rows are
// the diagram's triangles that use no rectangle corner, so the table need not
// cover the convex hull: a thin triangle along the hull whose circle holds a
// corner is left out. A point that repeats an earlier one exactly takes its
// place, and the earlier index is in no row.
#pragma once

#include <memory>

#include "containers/tables.h"
#include "triangulation/point_lists.h"
#include "triangulation/voronoi_diagram.h"

// One row per triangle, three columns: indices into points of the corners,
// counter-clockwise. points is only read.
// Fails with a platform::FloatError ("Invalid floating point operation") when
// all points share one X or one Y, one point alone included; with
// std::runtime_error when points is empty or holds more than
// kMaxTriangulatedPoints points.
std::unique_ptr<TLongIntTable> Triangulate(const TPointList& points,
                                           InCirclePolicy policy = InCirclePolicy::Exact);

// The diagram Triangulate reads its rows from: the enclosing rectangle of the
// points with every point added in list order. Fails as Triangulate does.
std::unique_ptr<TVoronoiDiagram> BuildVoronoiDiagram(const TPointList& points,
                                                     InCirclePolicy policy = InCirclePolicy::Exact);
