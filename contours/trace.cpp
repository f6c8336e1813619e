// Cutting the mesh along the levels.
//
// Each level is one pass over the elements; the element count is read again
// before every element, so the pieces a cut appends are looked at in the same
// pass (they normally lie on one side and stay whole). An element is decided
// by the first rule of a fixed table that holds; the tests are written out in
// the exact form that is evaluated, with every sum of a value and the
// tolerance rounded before it is compared, because the rounding decides the
// cases where a value lies at the tolerance from the level.
#include <cmath>

#include "contours/contours.h"
#include "platform/float_errors.h"

namespace {

// The point where the value interpolated linearly from `from` to `to`
// reaches the level, and the value computed there (equal to the level only
// up to rounding; it is kept as computed). A template only because the
// corner type is private to TContours.
struct TCrossing {
  long double value;
  TNode node;
};

template <class Corner>
TCrossing Cross(const Corner& from, const Corner& to, long double level,
                const platform::FloatErrorScope& arithmetic) {
  long double s = (level - from.value) / (to.value - from.value);
  arithmetic.Check();  // stop at an overflowing difference, before inf * 0
  TCrossing crossing;
  crossing.value = (to.value - from.value) * s + from.value;
  crossing.node.X = (to.x - from.x) * s + from.x;
  crossing.node.Y = (to.y - from.y) * s + from.y;
  crossing.node.Z = 0.0L;
  arithmetic.Check();  // nothing out of the float range may enter the mesh
  return crossing;
}

void PutTriangle(TLongIntList& nodes, int32_t a, int32_t b, int32_t c) {
  nodes.Put(0, a);
  nodes.Put(1, b);
  nodes.Put(2, c);
}

}  // namespace

void TContours::Trace() {
  platform::FloatErrorScope arithmetic;
  for (int32_t k = 0; k < Levels->Count(); ++k) {
    const long double level = Levels->Items(k);
    for (int32_t element = 0; element < Mesh->ElementCount(); ++element)
      TraceElement(element, level, arithmetic);
  }
  AssignBands();
  arithmetic.Check();  // sums of uncut elements and means beyond the float range
  BuildDrawOrder();
}

void TContours::TraceElement(int32_t element, long double level,
                             const platform::FloatErrorScope& arithmetic) {
  const int32_t n0 = Mesh->ElementNode(element, 0);
  const int32_t n1 = Mesh->ElementNode(element, 1);
  const int32_t n2 = Mesh->ElementNode(element, 2);
  const long double v0 = Values->Items(n0), v1 = Values->Items(n1), v2 = Values->Items(n2);
  const long double L = level;
  const long double t = levelTolerance_;
  auto on = [&](long double v) { return std::fabs(L - v) < t; };

  // Rules 1 and 2: no node lies t or more above (below) the level.
  if (L > v0 - t && L > v1 - t && L > v2 - t) return;
  if (L < v0 + t && L < v1 + t && L < v2 + t) return;
  // Rules 3 to 6: two or three nodes on the level.
  if (on(v0) && on(v1) && on(v2)) return;
  if (on(v0) && on(v1)) return;
  if (on(v1) && on(v2)) return;
  if (on(v2) && on(v0)) return;
  // Rules 7 to 9: one node on the level, the other two on opposite sides.
  if (on(v0) && ((v1 > L + t && v2 < L - t) || (v1 < L - t && v2 > L + t)))
    return SplitThroughVertex(Corner(n0), Corner(n1), Corner(n2), element, L, arithmetic);
  if (on(v1) && ((v0 > L + t && v2 < L - t) || (v0 < L - t && v2 > L + t)))
    return SplitThroughVertex(Corner(n1), Corner(n2), Corner(n0), element, L, arithmetic);
  if (on(v2) && ((v1 > L + t && v0 < L - t) || (v1 < L - t && v0 > L + t)))
    return SplitThroughVertex(Corner(n2), Corner(n0), Corner(n1), element, L, arithmetic);
  // Rules 10 to 12: one node alone on its side; it is passed as c.
  if ((L > v0 + t && L > v1 + t && L < v2 - t) || (L < v0 - t && L < v1 - t && L > v2 + t))
    return SplitAcross(Corner(n0), Corner(n1), Corner(n2), element, L, arithmetic);
  if ((L > v0 + t && L < v1 - t && L > v2 + t) || (L < v0 - t && L > v1 + t && L < v2 - t))
    return SplitAcross(Corner(n2), Corner(n0), Corner(n1), element, L, arithmetic);
  if ((L < v0 - t && L > v1 + t && L > v2 + t) || (L > v0 + t && L < v1 - t && L < v2 - t))
    return SplitAcross(Corner(n1), Corner(n2), Corner(n0), element, L, arithmetic);
  // Otherwise a node lies exactly t from the level: the element stays whole.
}

// Positions are read only for the elements that are cut: most are not.
TContours::TCorner TContours::Corner(int32_t node) const {
  const TNode position = Mesh->GetNode(node);
  return TCorner{node, position.X, position.Y, Values->Items(node)};
}

void TContours::SplitThroughVertex(const TCorner& a, const TCorner& b, const TCorner& c,
                                   int32_t element, long double level,
                                   const platform::FloatErrorScope& arithmetic) {
  arithmetic.Check();  // the sums the rules compared
  const TCrossing p = Cross(b, c, level, arithmetic);
  const int32_t pNode = Mesh->NodeCount();
  Values->Add(p.value);
  Mesh->AddNode(p.node);

  TLongIntList nodes;
  PutTriangle(nodes, a.node, b.node, pNode);
  Mesh->ReplaceElement(element, nodes);
  PutTriangle(nodes, a.node, pNode, c.node);
  Mesh->AddElement(nodes);
}

void TContours::SplitAcross(const TCorner& a, const TCorner& b, const TCorner& c, int32_t element,
                            long double level, const platform::FloatErrorScope& arithmetic) {
  arithmetic.Check();  // the sums the rules compared
  const TCrossing p1 = Cross(c, a, level, arithmetic);
  const TCrossing p2 = Cross(c, b, level, arithmetic);
  const int32_t p1Node = Mesh->NodeCount();
  const int32_t p2Node = p1Node + 1;
  Values->Add(p1.value);
  Values->Add(p2.value);
  Mesh->AddNode(p1.node);
  Mesh->AddNode(p2.node);

  TLongIntList nodes;
  PutTriangle(nodes, c.node, p1Node, p2Node);
  Mesh->ReplaceElement(element, nodes);
  PutTriangle(nodes, p1Node, a.node, p2Node);
  Mesh->AddElement(nodes);
  PutTriangle(nodes, a.node, b.node, p2Node);
  Mesh->AddElement(nodes);
}
