/*
 * Builds a Delaunay triangulation by sweeping points from left to right. SweepOrder sorts the
 * points and drops copies, and Run starts a fan from the first points not all on one line, then
 * adds the rest one by one. Each added point is joined to the hull edges it sees, and Legalize
 * flips edges until the in-circle test passes. Triangles, the hull ring, its edge owners and one
 * triangle per point are shared state that Add and Flip must keep in step. Force and outside calls
 * to Flip come after Run.
 */
#include "triangulation/hull_sweep.h"

#include <algorithm>
#include <cassert>

#include "triangulation/exact_predicates.h"
#include "triangulation/wide_predicates.h"

namespace {

using TRow = std::array<int32_t, 3>;

int32_t Next(int32_t k) { return (k + 1) % 3; }
int32_t Prev(int32_t k) { return (k + 2) % 3; }

}  // namespace

std::vector<int32_t> SweepOrder(const std::vector<TFloatPoint>& points,
                                std::vector<int32_t> among) {
  std::sort(among.begin(), among.end(), [&](int32_t a, int32_t b) {
    const TFloatPoint &p = points[a], &q = points[b];
    if (p.X != q.X) return p.X < q.X;
    if (p.Y != q.Y) return p.Y < q.Y;
    // Copies sort by index, so the last of a run has the highest: if points 4 and 7 coincide, 7 is
    // kept.
    return a < b;
  });
  std::vector<int32_t> distinct;
  distinct.reserve(among.size());
  for (size_t i = 0; i < among.size(); ++i) {
    const bool lastCopy = i + 1 == among.size() || points[among[i]].X != points[among[i + 1]].X ||
                          points[among[i]].Y != points[among[i + 1]].Y;
    if (lastCopy) distinct.push_back(among[i]);
  }
  return distinct;
}

// Keeps a reference to points, which must outlive the sweep. In the per-point arrays -1 means not
// on the hull or not swept yet.
THullSweep::THullSweep(const std::vector<TFloatPoint>& points, bool wide)
    : points_(points),
      wide_(wide),
      hullNext_(points.size(), -1),
      hullPrev_(points.size(), -1),
      hullOwner_(points.size(), -1),
      cornerOf_(points.size(), -1) {}

bool THullSweep::Run(const std::vector<int32_t>& order) {
  if (order.size() < 3) return false;
  // Finds the first point off the line through the first two. The k points before it form the line
  // of the fan; if order[2] is already off it, k is 2 and the fan is one triangle.
  size_t k = 2;
  while (k < order.size() && Orient(order[0], order[1], order[k]) == 0) ++k;
  if (k >= order.size()) return false;
  StartFan(std::vector<int32_t>(order.begin(), order.begin() + static_cast<ptrdiff_t>(k)),
           order[k]);
  for (size_t i = k + 1; i < order.size(); ++i)
    if (!Add(order[i], order[i - 1])) return false;
  return true;
}

// Each round finds the triangle at u whose angle strictly holds v and flips its edge opposite u,
// which gives u one more edge, nearer to v. It ends when v is a corner of a triangle round u. A
// point lying exactly on the line between u and v makes it fail, and the guard bounds the rounds.
// Flips made before a failure stay.
bool THullSweep::Force(int32_t u, int32_t v) {
  if (cornerOf_[u] < 0 || cornerOf_[v] < 0) return false;
  for (size_t guard = 0; guard <= triangles_.size() * 3; ++guard) {
    int32_t crossing = -1, at = -1;
    for (const int32_t t : Around(u)) {
      const TRow& c = triangles_[t].Corners;
      const int32_t i = IndexOf(t, u);
      const int32_t p = c[Next(i)], q = c[Prev(i)];
      if (p == v || q == v) return true;
      if (Orient(u, p, v) > 0 && Orient(u, v, q) > 0) {
        crossing = t;
        at = Next(i);
      }
    }
    if (crossing < 0) return false;
    const int32_t other = triangles_[crossing].Across[at];
    if (other < 0) return false;
    const TRow& c = triangles_[crossing].Corners;
    const int32_t x = Apex(other, c[Next(at)], c[at]);
    // Both triangles the flip would make must turn counter-clockwise, or they would overlap or be
    // flat.
    if (Orient(u, c[at], x) <= 0 || Orient(u, x, c[Next(at)]) <= 0) return false;
    Flip(crossing, at);
  }
  return false;
}

int THullSweep::Orient(int32_t a, int32_t b, int32_t c) const {
  return wide_ ? exact::wide::Orient2D(points_[a], points_[b], points_[c])
               : exact::Orient2D(points_[a], points_[b], points_[c]);
}

int THullSweep::InCircle(int32_t a, int32_t b, int32_t c, int32_t d) const {
  return wide_ ? exact::wide::InCircle(points_[a], points_[b], points_[c], points_[d])
               : exact::InCircle(points_[a], points_[b], points_[c], points_[d]);
}

int32_t THullSweep::IndexOf(int32_t t, int32_t point) const {
  const TRow& c = triangles_[t].Corners;
  return c[0] == point ? 0 : c[1] == point ? 1 : 2;
}

int32_t THullSweep::Apex(int32_t t, int32_t a, int32_t b) const {
  const TRow& c = triangles_[t].Corners;
  for (int32_t k = 0; k < 3; ++k)
    if (c[k] == a && c[Next(k)] == b) return c[Prev(k)];
  assert(false && "the edge is not in the triangle");
  return -1;
}

void THullSweep::Relink(int32_t t, int32_t from, int32_t to) {
  if (t < 0) return;
  for (int32_t& across : triangles_[t].Across)
    if (across == from) across = to;
}

int32_t THullSweep::NewTriangle(int32_t a, int32_t b, int32_t c) {
  triangles_.push_back({{a, b, c}, {-1, -1, -1}});
  const auto t = static_cast<int32_t>(triangles_.size() - 1);
  cornerOf_[a] = cornerOf_[b] = cornerOf_[c] = t;
  return t;
}

// The triangles round point u, turning both ways from one of them.
std::vector<int32_t> THullSweep::Around(int32_t u) const {
  std::vector<int32_t> around;
  const int32_t start = cornerOf_[u];
  int32_t t = start;
  do {
    around.push_back(t);
    // Crosses the edge that ends at u, so it turns counter-clockwise. If that meets the hull, the
    // loop below goes back to start and turns clockwise over the rest.
    t = triangles_[t].Across[Prev(IndexOf(t, u))];
  } while (t >= 0 && t != start);
  if (t == start) return around;
  for (t = triangles_[start].Across[IndexOf(start, u)]; t >= 0;
       t = triangles_[t].Across[IndexOf(t, u)])
    around.push_back(t);
  return around;
}

// The first triangles: the points on one line joined to p.
void THullSweep::StartFan(const std::vector<int32_t>& line, int32_t p) {
  // Triangles are addressed below as 0 to count - 1, so triangles_ must be empty here: Run works
  // once per object.
  const bool left = Orient(line[0], line[1], p) > 0;
  const auto count = static_cast<int32_t>(line.size()) - 1;
  for (int32_t i = 0; i < count; ++i) {
    if (left)
      NewTriangle(line[i], line[i + 1], p);
    else
      NewTriangle(line[i + 1], line[i], p);
  }
  for (int32_t i = 0; i < count; ++i) {
    // Left: i's edges 1 and 2 meet i + 1 and i - 1; right: the other way.
    triangles_[i].Across[left ? 1 : 2] = i + 1 < count ? i + 1 : -1;
    triangles_[i].Across[left ? 2 : 1] = i > 0 ? i - 1 : -1;
  }
  // The hull counter-clockwise, each edge with the triangle that has it.
  std::vector<int32_t> ring;
  if (left) {
    ring = line;
  } else {
    ring.assign(line.rbegin(), line.rend());
  }
  ring.push_back(p);
  const auto size = static_cast<int32_t>(ring.size());
  for (int32_t i = 0; i < size; ++i) {
    const int32_t a = ring[i], b = ring[(i + 1) % size];
    hullNext_[a] = b;
    hullPrev_[b] = a;
  }
  for (int32_t i = 0; i < count; ++i) {
    const TRow& c = triangles_[i].Corners;
    // Only hull edges match the ring; the edges shared by two fan triangles are passed over.
    for (int32_t k = 0; k < 3; ++k)
      if (hullNext_[c[k]] == c[Next(k)]) hullOwner_[c[k]] = i;
  }
}

// p lies beyond every point so far in X, then Y order; last is the one
// before it, on the hull, and p sees a hull edge at it (false if not).
bool THullSweep::Add(int32_t p, int32_t last) {
  // The hull runs counter-clockwise, so p sees an edge when it lies strictly to its right. An edge
  // in line with p counts as unseen, since joining it would give a flat triangle.
  int32_t first = last, end = last;
  while (Orient(hullPrev_[first], first, p) < 0) first = hullPrev_[first];
  while (Orient(end, hullNext_[end], p) < 0) end = hullNext_[end];
  assert(first != end && "a point beyond the others sees a hull edge");
  if (first == end) return false;
  std::vector<int32_t> made;
  for (int32_t a = first; a != end; a = hullNext_[a]) {
    const int32_t b = hullNext_[a];
    // The hull edge a -> b is reversed to keep the new triangle counter-clockwise: edge 0 faces
    // its old owner, edge 1 (a -> p) the previous new triangle and edge 2 (p -> b) the next.
    const int32_t t = NewTriangle(b, a, p);
    const int32_t owner = hullOwner_[a];
    triangles_[t].Across[0] = owner;
    triangles_[owner].Across[IndexOf(owner, a)] = t;
    if (!made.empty()) {
      triangles_[t].Across[1] = made.back();
      triangles_[made.back()].Across[2] = t;
    }
    made.push_back(t);
  }
  // Points between first and end are now inside. This walk needs the old links, so it comes before
  // first is linked to p.
  for (int32_t a = hullNext_[first]; a != end;) {
    const int32_t after = hullNext_[a];
    hullNext_[a] = hullPrev_[a] = hullOwner_[a] = -1;
    a = after;
  }
  hullNext_[first] = p;
  hullPrev_[p] = first;
  hullNext_[p] = end;
  hullPrev_[end] = p;
  hullOwner_[first] = made.front();
  hullOwner_[p] = made.back();
  // The hull must be complete by now, because Flip updates hullOwner_.
  for (const int32_t t : made) Legalize(t);
  return true;
}

// Flips edges opposite the new point until every one passes the in-circle test.
void THullSweep::Legalize(int32_t first) {
  std::vector<int32_t> pending = {first};  // each triangle's edge 0 faces the new point
  while (!pending.empty()) {
    const int32_t t = pending.back();
    pending.pop_back();
    const TRow c = triangles_[t].Corners;
    const int32_t other = triangles_[t].Across[0];
    if (other < 0) continue;
    const int32_t d = Apex(other, c[1], c[0]);
    // A tie (0) is left alone: flipping four points on one circle gains nothing and could go back
    // and forth for ever.
    if (InCircle(c[0], c[1], c[2], d) <= 0) continue;
    const auto [left, right] = Flip(t, 0);
    pending.push_back(left);
    pending.push_back(right);
  }
}

std::pair<int32_t, int32_t> THullSweep::Flip(int32_t t, int32_t k) {
  // A copy, since t is overwritten before all of its old values are used. Edge k must have a
  // neighbour; callers check that it is not -1.
  const THullTriangle old = triangles_[t];
  const int32_t a = old.Corners[k], b = old.Corners[Next(k)], c = old.Corners[Prev(k)];
  const int32_t u = old.Across[k];
  const int32_t j = IndexOf(u, b);
  const int32_t d = triangles_[u].Corners[Prev(j)];
  const int32_t acrossAD = triangles_[u].Across[Next(j)];
  const int32_t acrossDB = triangles_[u].Across[Prev(j)];
  const int32_t acrossBC = old.Across[Next(k)];
  const int32_t acrossCA = old.Across[Prev(k)];
  triangles_[t] = {{a, d, c}, {acrossAD, u, acrossCA}};
  triangles_[u] = {{d, b, c}, {acrossDB, acrossBC, t}};
  // Only these two outer edges change triangle: a-d moves from u to t and b-c from t to u. The
  // edges c-a and d-b stay where they were.
  Relink(acrossAD, u, t);
  Relink(acrossBC, t, u);
  if (acrossAD < 0) hullOwner_[a] = t;
  if (acrossBC < 0) hullOwner_[b] = u;
  if (acrossCA < 0) hullOwner_[c] = t;
  if (acrossDB < 0) hullOwner_[d] = u;
  // After the flip b is no longer a corner of t nor a of u, so an old entry could send Around to a
  // triangle without its point.
  cornerOf_[a] = cornerOf_[c] = cornerOf_[d] = t;
  cornerOf_[b] = u;
  return {t, u};
}
