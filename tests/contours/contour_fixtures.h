// Small meshes built by hand for the contour tests, and ways to read a
// contour set back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "containers/lists.h"
#include "contours/contours.h"
#include "mesh/mesh.h"
#include "tests/support/same_bits.h"

namespace contour_fixtures {

struct Point {
  long double x, y;
};
// Corners are positions in the point list given to MakeMesh, counted from 0.
struct Triangle {
  int32_t a, b, c;
};

// Nodes are added in the order of points, so a triangle's indices hold as node numbers. Every node
// gets Z = 0, and corner order is kept as given, so the caller decides the orientation.
inline std::unique_ptr<TMesh> MakeMesh(const std::vector<Point>& points,
                                       const std::vector<Triangle>& triangles) {
  auto mesh = std::make_unique<TMesh>(3);
  for (const Point& p : points) mesh->AddNode(TNode{p.x, p.y, 0.0L});
  TLongIntList nodes;
  for (const Triangle& t : triangles) {
    // One list serves all the triangles; its three slots are overwritten each time round.
    nodes.Put(0, t.a);
    nodes.Put(1, t.b);
    nodes.Put(2, t.c);
    mesh->AddElement(nodes);
  }
  return mesh;
}

template <class Range>
std::unique_ptr<TExtendedList> MakeList(const Range& items) {
  auto list = std::make_unique<TExtendedList>();
  for (long double v : items) list->Add(v);
  return list;
}
// A braced list such as {5} cannot deduce Range, so it needs this overload. The explicit template
// argument matters: a plain MakeList(items) would pick this overload again and recurse without
// end.
inline std::unique_ptr<TExtendedList> MakeList(std::initializer_list<long double> items) {
  return MakeList<std::initializer_list<long double>>(items);
}

// Works for any list with an Item type, Count() and Items(i), and gives vectors that can be
// compared with ==.
template <class List>
auto ToVector(const List& list) {
  std::vector<typename List::Item> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.Items(i));
  return items;
}

// The five default points: a square of zeros around a peak of `peak`.
inline std::unique_ptr<TMesh> DefaultSquare() {
  // Node 4 is the centre; each triangle joins one side of the square to it, counter-clockwise. The
  // mesh holds no peak itself: Z is 0 at all five nodes.
  return MakeMesh({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}},
                  {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
}

// The triangle (0, 0), (10, 0), (0, 10), counter-clockwise.
inline std::unique_ptr<TMesh> UnitTriangle() {
  return MakeMesh({{0, 0}, {10, 0}, {0, 10}}, {{0, 1, 2}});
}

// A counter-clockwise triangle grid of n x n nodes on [0, 10] x [0, 10].
inline std::unique_ptr<TMesh> GridMesh(int32_t n) {
  std::vector<Point> points;
  std::vector<Triangle> triangles;
  // n must be at least 2, since n = 1 divides by zero.
  const long double step = 10.0L / (n - 1);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) points.push_back({i * step, j * step});
  for (int32_t j = 0; j + 1 < n; ++j)
    for (int32_t i = 0; i + 1 < n; ++i) {
      // Nodes are numbered row by row. For n = 3, i = 1, j = 0 the cell's corners are p00 = 1, p10
      // = 2, p01 = 4, p11 = 5, and its two triangles share the diagonal from 1 to 5.
      const int32_t p00 = j * n + i, p10 = p00 + 1, p01 = p00 + n, p11 = p01 + 1;
      triangles.push_back({p00, p10, p11});
      triangles.push_back({p00, p11, p01});
    }
  return MakeMesh(points, triangles);
}

// Twice the signed area of element e (positive when counter-clockwise).
inline long double DoubleArea(const TMesh& mesh, int32_t e) {
  TNode a = mesh.GetNode(mesh.ElementNode(e, 0));
  TNode b = mesh.GetNode(mesh.ElementNode(e, 1));
  TNode c = mesh.GetNode(mesh.ElementNode(e, 2));
  // UnitTriangle gives 10 * 10 - 0 * 0 = 100, twice its area of 50.
  return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

using test_support::SameBits;

// Mesh, values, bands and draw order equal bit for bit.
inline bool SameTrace(const TContours& a, const TContours& b) {
  // Counts are compared first, so that the loops below, bounded by a's counts, never index past
  // the end of b.
  if (a.Mesh->NodeCount() != b.Mesh->NodeCount()) return false;
  if (a.Mesh->ElementCount() != b.Mesh->ElementCount()) return false;
  for (int32_t i = 0; i < a.Mesh->NodeCount(); ++i) {
    TNode p = a.Mesh->GetNode(i), q = b.Mesh->GetNode(i);
    if (!SameBits(p.X, q.X) || !SameBits(p.Y, q.Y) || !SameBits(p.Z, q.Z)) return false;
  }
  for (int32_t e = 0; e < a.Mesh->ElementCount(); ++e)
    for (int32_t k = 0; k < 3; ++k)
      if (a.Mesh->ElementNode(e, k) != b.Mesh->ElementNode(e, k)) return false;
  if (a.Values->Count() != b.Values->Count()) return false;
  for (int32_t i = 0; i < a.Values->Count(); ++i)
    if (!SameBits(a.Values->Items(i), b.Values->Items(i))) return false;
  // Vector equality covers the lengths too, so bands and draw order need no count check of their
  // own.
  return ToVector(*a.Bands) == ToVector(*b.Bands) &&
         ToVector(*a.DrawOrder) == ToVector(*b.DrawOrder);
}

}  // namespace contour_fixtures
