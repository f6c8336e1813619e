// Cutting one element along one level: the rules both tracers follow, for
// TContours on its mesh and lists and for the fast tracer on its arrays.
//
// A node is on the level L when |L - v| < t (t the level tolerance), above
// it when v lies beyond L + t and below it when v lies under L - t. An
// element is decided by the first row that holds:
//
//   rules  corners                               what happens
//   1      none t or more above L                stays whole
//   2      none t or more below L                stays whole
//   3-6    all three, or two of them, on L       stays whole
//   7-9    corner 0, 1 or 2 on L, the other two  split through that corner:
//          on opposite sides                     a = it, b, c the next ones
//                                                round; (a b p) (a p c)
//   10-12  corner 2, 0 or 1 alone on its side,   its corner cut off:
//          the other two beyond t on the other   c = it, a and b the next
//                                                ones round; (c p1 p2)
//                                                (p1 a p2) (a b p2)
//   -      otherwise (a value exactly t from L)  stays whole
//
// p lies on b-c, p1 on c-a, p2 on c-b; the first piece takes the element's
// place, the others are appended. Every test is evaluated in the form
// written out in DecideCut, with each sum of a value and t rounded before it
// is compared: the rounding decides the cases where a value lies at t from
// L, and the float flags the sums raise are checked before a cut.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "containers/lists.h"
#include "platform/float_errors.h"

// One corner of an element as tracing reads it.
struct TCorner {
  int32_t node;
  long double x, y, value;
};

// The point where the value interpolated linearly from one corner to another
// reaches the level, and the value computed there (equal to the level only
// up to rounding; it is kept as computed).
struct TCrossing {
  long double value;
  TNode node;
};

enum class TCut { Keep, ThroughVertex, Across };

// The rule's cut, and the corner the element's corners are passed from
// (first, first + 1, first + 2, round) as a, b and c.
struct TCutRule {
  TCut cut;
  int32_t first;
};

inline TCutRule DecideCut(long double v0, long double v1, long double v2, long double L,
                          long double t) {
  auto on = [&](long double v) { return std::fabs(L - v) < t; };
  constexpr TCutRule kKeep{TCut::Keep, 0};

  if (L > v0 - t && L > v1 - t && L > v2 - t) return kKeep;                  // 1
  if (L < v0 + t && L < v1 + t && L < v2 + t) return kKeep;                  // 2
  if (on(v0) && on(v1) && on(v2)) return kKeep;                              // 3
  if (on(v0) && on(v1)) return kKeep;                                        // 4
  if (on(v1) && on(v2)) return kKeep;                                        // 5
  if (on(v2) && on(v0)) return kKeep;                                        // 6
  if (on(v0) && ((v1 > L + t && v2 < L - t) || (v1 < L - t && v2 > L + t)))  // 7
    return {TCut::ThroughVertex, 0};
  if (on(v1) && ((v0 > L + t && v2 < L - t) || (v0 < L - t && v2 > L + t)))  // 8
    return {TCut::ThroughVertex, 1};
  if (on(v2) && ((v1 > L + t && v0 < L - t) || (v1 < L - t && v0 > L + t)))  // 9
    return {TCut::ThroughVertex, 2};
  if ((L > v0 + t && L > v1 + t && L < v2 - t) || (L < v0 - t && L < v1 - t && L > v2 + t))
    return {TCut::Across, 0};  // 10
  if ((L > v0 + t && L < v1 - t && L > v2 + t) || (L < v0 - t && L > v1 + t && L < v2 - t))
    return {TCut::Across, 2};  // 11
  if ((L < v0 - t && L > v1 + t && L > v2 + t) || (L > v0 + t && L < v1 - t && L < v2 - t))
    return {TCut::Across, 1};  // 12
  return kKeep;
}

inline TCrossing Cross(const TCorner& from, const TCorner& to, long double level,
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

// The traced mesh as a tracer keeps it. Target provides
//   std::array<int32_t, 3> ElementNodes(int32_t element) const;
//   long double Value(int32_t node) const;
//   TCorner Corner(int32_t node) const;
//   int32_t AddNode(const TCrossing& crossing);  // its value too; the number
//   void SetElement(int32_t element, int32_t a, int32_t b, int32_t c);
//   void AppendElement(int32_t a, int32_t b, int32_t c);
template <class Target>
void TraceElement(Target& target, int32_t element, long double level, long double tolerance,
                  const platform::FloatErrorScope& arithmetic) {
  const std::array<int32_t, 3> n = target.ElementNodes(element);
  const TCutRule rule =
      DecideCut(target.Value(n[0]), target.Value(n[1]), target.Value(n[2]), level, tolerance);
  if (rule.cut == TCut::Keep) return;
  arithmetic.Check();  // the sums the rules compared
  const TCorner a = target.Corner(n[rule.first]);
  const TCorner b = target.Corner(n[(rule.first + 1) % 3]);
  const TCorner c = target.Corner(n[(rule.first + 2) % 3]);
  if (rule.cut == TCut::ThroughVertex) {
    const int32_t p = target.AddNode(Cross(b, c, level, arithmetic));
    target.SetElement(element, a.node, b.node, p);
    target.AppendElement(a.node, p, c.node);
  } else {
    const TCrossing p1 = Cross(c, a, level, arithmetic);
    const TCrossing p2 = Cross(c, b, level, arithmetic);
    const int32_t p1Node = target.AddNode(p1);
    const int32_t p2Node = target.AddNode(p2);
    target.SetElement(element, c.node, p1Node, p2Node);
    target.AppendElement(p1Node, a.node, p2Node);
    target.AppendElement(a.node, b.node, p2Node);
  }
}
