/*
 * Words the errors of the triangulation's point insertion and throws them as std::runtime_error.
 * The Fail functions never return; those about one point go through FailInsertion, which puts its
 * coordinates in front of the reason. CheckPointCount returns normally when the count is
 * acceptable.
 */
#include "triangulation/insertion_errors.h"

#include <charconv>
#include <stdexcept>

namespace {

// Shortest text that reads back to the same value; to_chars, unlike printf,
// ignores the locale's decimal point.
std::string Text(long double value) {
  char text[64];
  // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

[[noreturn]] void FailInsertion(const TFloatPoint& P, const std::string& reason) {
  throw std::runtime_error("Cannot insert the point " + DescribePoint(P) +
                           " into the triangulation: " + reason);
}

}  // namespace

std::string DescribePoint(const TFloatPoint& P) {
  std::string text = "(";
  text += Text(P.X);
  text += ", ";
  text += Text(P.Y);
  text += ")";
  return text;
}

void FailNoDataPoints() { throw std::runtime_error("There are no data points to triangulate"); }

void CheckPointCount(int64_t count, int64_t most) {
  // Zero gets its own message; a count equal to most still passes.
  if (count == 0) FailNoDataPoints();
  if (count > most)
    throw std::runtime_error("Too many data points to triangulate: " + std::to_string(count) +
                             " given, at most " + std::to_string(most) + " possible");
}

void FailNoCircleHolds(const TFloatPoint& P) {
  FailInsertion(P, "no triangle's circle holds it (it lies outside the enclosing rectangle)");
}

// Triangles that fill a simple hole with no vertex inside are two fewer than its outline's edges:
// 4 triangles go with 6 edges.
void FailTooFewOutlineEdges(const TFloatPoint& P, int64_t deleted, int64_t edges) {
  FailInsertion(P, "it deleted " + std::to_string(deleted) +
                       " triangles, but the outline of the hole has only " + std::to_string(edges) +
                       " edges");
}

void FailVertexListFull(const TFloatPoint& P, int64_t maxPoints) {
  FailInsertion(P, "the vertex list is full (at most " + std::to_string(maxPoints) + " points)");
}

void FailOpenOutline(const TFloatPoint& P) {
  FailInsertion(P, "the outline of the hole is not one closed loop");
}

void FailOutlineNotSeen(const TFloatPoint& P) {
  FailInsertion(P, "it does not see every edge of the hole's outline from inside");
}

// P is the point being inserted, swallowed the one already there; both are printed.
void FailSwallowedPoint(const TFloatPoint& P, const TFloatPoint& swallowed) {
  FailInsertion(P, "the hole would swallow the point " + DescribePoint(swallowed));
}
