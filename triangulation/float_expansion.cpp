/*
 * Keeps sums, differences and products of long doubles exact by holding them as lists of
 * components, smallest first. Difference turns two coordinates into such a list, Sum and Scale
 * chain error-free steps over lists, and Subtract and Product are built from those two. Zero
 * components are dropped as they arise, so an empty list means zero and Sign need only look at the
 * last component.
 */
#include "triangulation/float_expansion.h"

#include <cmath>

namespace exact {

namespace {

void AppendNonZero(Expansion& h, long double component) {
  if (component != 0.0L) h.push_back(component);
}

// Whether component a comes before b when merging by magnitude.
bool SmallerMagnitude(long double a, long double b) { return std::fabs(a) < std::fabs(b); }

}  // namespace

Expansion Difference(long double a, long double b) {
  const TwoTerms d = TwoDiff(a, b);
  Expansion h;
  AppendNonZero(h, d.Tail);
  AppendNonZero(h, d.Head);
  return h;
}

// Shewchuk's Fast-Expansion-Sum with zero elimination: merge the components
// by magnitude, then carry a running sum through Two-Sum, keeping each error.
Expansion Sum(const Expansion& e, const Expansion& f) {
  if (e.empty()) return f;
  if (f.empty()) return e;
  Expansion merged;
  merged.reserve(e.size() + f.size());
  size_t ei = 0;
  size_t fi = 0;
  while (ei < e.size() && fi < f.size())
    merged.push_back(SmallerMagnitude(f[fi], e[ei]) ? f[fi++] : e[ei++]);
  while (ei < e.size()) merged.push_back(e[ei++]);
  while (fi < f.size()) merged.push_back(f[fi++]);

  Expansion h;
  h.reserve(merged.size());
  long double q = merged[0];
  for (size_t i = 1; i < merged.size(); ++i) {
    const TwoTerms s = TwoSum(q, merged[i]);
    AppendNonZero(h, s.Tail);
    q = s.Head;
  }
  AppendNonZero(h, q);
  return h;
}

Expansion Subtract(const Expansion& e, const Expansion& f) {
  Expansion negated(f);
  for (long double& component : negated) component = -component;
  return Sum(e, negated);
}

// Shewchuk's Scale-Expansion with zero elimination.
Expansion Scale(const Expansion& e, long double b) {
  Expansion h;
  if (e.empty() || b == 0.0L) return h;
  h.reserve(2 * e.size());
  const TwoTerms first = TwoProduct(e[0], b);
  AppendNonZero(h, first.Tail);
  long double q = first.Head;
  for (size_t i = 1; i < e.size(); ++i) {
    const TwoTerms product = TwoProduct(e[i], b);
    const TwoTerms sum = TwoSum(q, product.Tail);
    AppendNonZero(h, sum.Tail);
    // FastTwoSum is enough here: the components of e grow in magnitude, so the product's head is
    // at least as large as the sum's.
    const TwoTerms carried = FastTwoSum(product.Head, sum.Head);
    AppendNonZero(h, carried.Tail);
    q = carried.Head;
  }
  AppendNonZero(h, q);
  return h;
}

Expansion Product(const Expansion& e, const Expansion& f) {
  Expansion h;
  // One row of a long multiplication per component of f; an empty factor leaves h empty, which is
  // zero.
  for (long double component : f) h = Sum(h, Scale(e, component));
  return h;
}

int Sign(const Expansion& e) {
  if (e.empty()) return 0;
  // With zeros left out, the last component outweighs all the others together: {-2^-70, 1} gives
  // 1.
  return e.back() > 0.0L ? 1 : -1;
}

}  // namespace exact
