/*
 * Decides on which side of a line, or of the circle through three points, another point lies, with
 * exact arithmetic used only where rounding could change the sign. Orient tries an optional double
 * filter and then the exact predicate; Sign tries the same kind of filter, then a long double one,
 * then ExactSign. That last step builds the determinant from expansions, lists of components whose
 * sum is the value without rounding. It works in the object's own scratch array, so two threads
 * must not call Sign on the same object.
 */
#include "triangulation/fast_in_circle.h"

#include <cmath>

#include "triangulation/exact_predicates.h"
#include "triangulation/float_expansion.h"
#include "triangulation/in_circle_filter.h"

namespace {

// The double pre-filters' bounds (see the header).
constexpr double kDoubleOrientBound = 8.0 * 0x1p-53;
constexpr double kDoubleInCircleBound = 16.0 * 0x1p-53;

// Expansions on arrays: components by increasing magnitude, no zeros; each
// function writes its result to h and returns the number of components.

int Difference(long double a, long double b, long double* h) {
  const exact::TwoTerms d = exact::TwoDiff(a, b);
  int n = 0;
  // The rounding error goes first because it is the smaller part. Equal inputs leave no component,
  // so a count of 0 stands for zero in the functions below.
  if (d.Tail != 0.0L) h[n++] = d.Tail;
  if (d.Head != 0.0L) h[n++] = d.Head;
  return n;
}

// Shewchuk's Fast-Expansion-Sum with zero elimination (as exact::Sum).
int Sum(const long double* e, int en, const long double* f, int fn, long double* h) {
  // The merge reads the first component of both inputs, so an empty one has to be handled before
  // it.
  if (en == 0 || fn == 0) {
    const long double* from = en == 0 ? f : e;
    const int n = en == 0 ? fn : en;
    for (int i = 0; i < n; ++i) h[i] = from[i];
    return n;
  }
  int ei = 0, fi = 0, hn = 0;
  auto take = [&]() { return std::fabs(f[fi]) < std::fabs(e[ei]) ? f[fi++] : e[ei++]; };
  long double q = take();
  while (ei < en || fi < fn) {
    const long double next = ei == en ? f[fi++] : (fi == fn ? e[ei++] : take());
    // The head runs on as the total while nonzero rounding errors are written out. Adding {1} and
    // {-1} leaves q at 0 and returns no components.
    const exact::TwoTerms s = exact::TwoSum(q, next);
    if (s.Tail != 0.0L) h[hn++] = s.Tail;
    q = s.Head;
  }
  if (q != 0.0L) h[hn++] = q;
  return hn;
}

// Shewchuk's Scale-Expansion with zero elimination (as exact::Scale).
int Scale(const long double* e, int en, long double b, long double* h) {
  if (en == 0 || b == 0.0L) return 0;
  int hn = 0;
  const exact::TwoTerms first = exact::TwoProduct(e[0], b);
  if (first.Tail != 0.0L) h[hn++] = first.Tail;
  long double q = first.Head;
  for (int i = 1; i < en; ++i) {
    const exact::TwoTerms product = exact::TwoProduct(e[i], b);
    const exact::TwoTerms sum = exact::TwoSum(q, product.Tail);
    if (sum.Tail != 0.0L) h[hn++] = sum.Tail;
    // FastTwoSum is exact only if its first operand is the larger in magnitude, so the order of
    // these arguments matters.
    const exact::TwoTerms carried = exact::FastTwoSum(product.Head, sum.Head);
    if (carried.Tail != 0.0L) h[hn++] = carried.Tail;
    q = carried.Head;
  }
  if (q != 0.0L) h[hn++] = q;
  return hn;
}

// e * f into h; scale and other are work arrays of 2 * en and
// 2 * en * fn components.
int Product(const long double* e, int en, const long double* f, int fn, long double* h,
            long double* scale, long double* other) {
  int hn = 0;
  for (int i = 0; i < fn; ++i) {
    const int sn = Scale(e, en, f[i], scale);
    // Sum reads h as it goes, so the new total is built in other and copied back. Each round adds
    // at most 2 * en components: 16 by 16 gives up to 512, which is kTerm.
    hn = Sum(h, hn, scale, sn, other);
    for (int j = 0; j < hn; ++j) h[j] = other[j];
  }
  return hn;
}

// Largest sizes: a difference 2 components, a product of two 8, a 2 x 2
// determinant or a lift 16, a lift times a determinant 512.
constexpr int kDifference = 2, kPair = 16, kTerm = 512;

}  // namespace

// The blocks ExactSign takes, in its order.
TFastInCircle::TFastInCircle(bool doubleFilters)
    : scratch_(6 * kDifference + 4 * kTerm + 6 * kPair + kTerm + 2 * kTerm + 3 * kTerm),
      doubleFilters_(doubleFilters) {}

int TFastInCircle::Orient(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) const {
  if (doubleFilters_) {
    const auto acx = static_cast<double>(a.X - c.X), bcy = static_cast<double>(b.Y - c.Y);
    const auto acy = static_cast<double>(a.Y - c.Y), bcx = static_cast<double>(b.X - c.X);
    const double left = acx * bcy, right = acy * bcx;
    const double det = left - right;
    // The comparison is strict, so a tie at zero falls through to the exact test, and so does an
    // overflow to infinity or NaN.
    if (std::fabs(det) > kDoubleOrientBound * (std::fabs(left) + std::fabs(right)))
      return det > 0 ? 1 : -1;
  }
  return exact::Orient2D(a, b, c);
}

int TFastInCircle::Sign(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
                        const TFloatPoint& d) {
  const exact::TInCircleDifferences<long double> wide = exact::InCircleDifferences(a, b, c, d);
  if (doubleFilters_) {
    const exact::TInCircleDifferences<double> narrow{
        static_cast<double>(wide.adx), static_cast<double>(wide.ady),
        static_cast<double>(wide.bdx), static_cast<double>(wide.bdy),
        static_cast<double>(wide.cdx), static_cast<double>(wide.cdy)};
    const int filtered = exact::FilteredInCircle(narrow, kDoubleInCircleBound);
    // Zero from a filter means undecided, not on the circle; only ExactSign can report a true
    // zero.
    if (filtered != 0) return filtered;
  }

  // The evaluation and error bound of exact::InCircle.
  const int filtered = exact::FilteredInCircle(wide, exact::kInCircleErrorBound);
  if (filtered != 0) return filtered;
  return ExactSign(a, b, c, d);
}

int TFastInCircle::ExactSign(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
                             const TFloatPoint& d) {
  // Each call hands out the array again from its start. The blocks add up to 12 + 2048 + 96 + 3072
  // = 5228 components, as in the constructor, so a new or larger block must be added there too.
  long double* next = scratch_.data();
  auto take = [&next](int size) {
    long double* block = next;
    next += size;
    return block;
  };
  long double* adx = take(kDifference);
  long double* ady = take(kDifference);
  long double* bdx = take(kDifference);
  long double* bdy = take(kDifference);
  long double* cdx = take(kDifference);
  long double* cdy = take(kDifference);
  const int adxn = Difference(a.X, d.X, adx), adyn = Difference(a.Y, d.Y, ady);
  const int bdxn = Difference(b.X, d.X, bdx), bdyn = Difference(b.Y, d.Y, bdy);
  const int cdxn = Difference(c.X, d.X, cdx), cdyn = Difference(c.Y, d.Y, cdy);

  long double* left = take(kTerm);
  long double* right = take(kTerm);
  long double* scale = take(kTerm);
  long double* other = take(kTerm);
  // u * v - w * z, or u * u + w * w, into h.
  auto pair = [&](const long double* u, int un, const long double* v, int vn, const long double* w,
                  int wn, const long double* z, int zn, bool minus, long double* h) {
    // These four work arrays are overwritten by each call, so h must be none of them.
    const int ln = Product(u, un, v, vn, left, scale, other);
    const int rn = Product(w, wn, z, zn, right, scale, other);
    // Flipping the signs keeps the order of magnitudes that Sum relies on.
    if (minus)
      for (int i = 0; i < rn; ++i) right[i] = -right[i];
    return Sum(left, ln, right, rn, h);
  };
  long double* bc = take(kPair);
  long double* ca = take(kPair);
  long double* ab = take(kPair);
  long double* aLift = take(kPair);
  long double* bLift = take(kPair);
  long double* cLift = take(kPair);
  // The determinant is aLift * bc + bLift * ca + cLift * ab, all relative to d.
  const int bcn = pair(bdx, bdxn, cdy, cdyn, cdx, cdxn, bdy, bdyn, true, bc);
  const int can = pair(cdx, cdxn, ady, adyn, adx, adxn, cdy, cdyn, true, ca);
  const int abn = pair(adx, adxn, bdy, bdyn, bdx, bdxn, ady, adyn, true, ab);
  const int aln = pair(adx, adxn, adx, adxn, ady, adyn, ady, adyn, false, aLift);
  const int bln = pair(bdx, bdxn, bdx, bdxn, bdy, bdyn, bdy, bdyn, false, bLift);
  const int cln = pair(cdx, cdxn, cdx, cdxn, cdy, cdyn, cdy, cdyn, false, cLift);

  long double* first = take(kTerm);
  long double* second = take(2 * kTerm);
  long double* total = take(3 * kTerm);
  int n = Product(aLift, aln, bc, bcn, left, scale, other);
  int m = Product(bLift, bln, ca, can, right, scale, other);
  n = Sum(left, n, right, m, second);
  // The first two terms are already merged in second, which may hold 1024 components; this third
  // one brings total to at most 1536.
  m = Product(cLift, cln, ab, abn, first, scale, other);
  n = Sum(second, n, first, m, total);
  // The last component outweighs all the smaller ones together, so its sign is the sign of the
  // sum. With a (1, 0), b (0, 1), c (-1, 0), d at the origin gives 1 + 0 + 1 = 2 and returns 1; d
  // at (0, -1) gives 4 - 8 + 4 and returns 0.
  return n == 0 ? 0 : (total[n - 1] > 0.0L ? 1 : -1);
}
