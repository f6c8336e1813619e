#include "contours/boundary_index.h"

#include <algorithm>

TBoundaryIndex::TBoundaryIndex(const TBoundary& boundary, bool oneStrip) {
  for (const TBoundaryPolygon& polygon : boundary) {
    AddRing(polygon.Outer);
    for (const TRing& hole : polygon.Holes) AddRing(hole);
  }
  low_ = high_ = edges_.empty() ? 0 : edges_[0].lowY;
  for (const TEdge& e : edges_) {
    low_ = std::min(low_, e.lowY);
    high_ = std::max(high_, e.highY);
  }
  const size_t count = oneStrip ? 1 : std::max<size_t>(1, edges_.size() / 4);
  strips_.resize(count);
  for (size_t i = 0; i < edges_.size(); ++i)
    for (size_t s = Strip(edges_[i].lowY); s <= Strip(edges_[i].highY); ++s)
      strips_[s].push_back(i);
}

bool TBoundaryIndex::Touches(const TPlanePoint& low, const TPlanePoint& high) const {
  if (high.Y < low_ || low.Y > high_) return false;
  for (size_t s = Strip(low.Y); s <= Strip(high.Y); ++s)
    for (const size_t i : strips_[s]) {
      const TEdge& e = edges_[i];
      if (e.lowX <= high.X && e.highX >= low.X && e.lowY <= high.Y && e.highY >= low.Y)
        return true;
    }
  return false;
}

bool TBoundaryIndex::Inside(const TPlanePoint& p) const {
  if (p.Y < low_ || p.Y > high_) return false;
  bool inside = false;
  for (const size_t i : strips_[Strip(p.Y)]) {
    const TPlanePoint& a = edges_[i].a;
    const TPlanePoint& b = edges_[i].b;
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
      inside = !inside;
  }
  return inside;
}

void TBoundaryIndex::AddRing(const TRing& ring) {
  TRing run;
  for (const TPlanePoint& p : ring)
    if (run.empty() || !(run.back() == p)) run.push_back(p);
  while (run.size() > 1 && run.back() == run.front()) run.pop_back();
  for (size_t i = 0; i < run.size(); ++i) {
    const TPlanePoint& a = run[i];
    const TPlanePoint& b = run[(i + 1) % run.size()];
    edges_.push_back(
        {a, b, std::min(a.Y, b.Y), std::max(a.Y, b.Y), std::min(a.X, b.X), std::max(a.X, b.X)});
  }
}

size_t TBoundaryIndex::Strip(long double y) const {
  if (!(high_ > low_) || !(y > low_)) return 0;
  const long double at = (y - low_) / (high_ - low_) * static_cast<long double>(strips_.size());
  return std::min(strips_.size() - 1, static_cast<size_t>(at));
}
