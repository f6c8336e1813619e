// Error-free arithmetic on long doubles, for predicates that need exact signs.
//
// An expansion stands for the exact sum of its components: long doubles
// sorted by increasing magnitude that do not overlap bit-wise, so the last
// (largest) component carries the sign of the whole sum. Sums and products of
// expansions lose nothing: they are built from Knuth's Two-Sum and Dekker's
// Two-Product, which give a rounded result together with its exact rounding
// error, and Shewchuk's expansion sum and scaling, which chain them. The
// algorithms need round-to-nearest-even binary arithmetic of one precision,
// which the 80-bit x87 format gives (64-bit mantissa, unit roundoff 2^-64).
//
// Valid while no product overflows or underflows: inputs between about
// 1e-1200 and 1e1200 in magnitude (or zero) are safe for degree-4 terms.
#pragma once

#include <vector>

namespace exact {

// Head is the rounded result, Tail its exact error: Head + Tail is exact.
struct TwoTerms {
  long double Head;
  long double Tail;
};

// a + b exactly (Knuth).
inline TwoTerms TwoSum(long double a, long double b) {
  const long double x = a + b;
  const long double bVirtual = x - a;
  const long double aVirtual = x - bVirtual;
  const long double bRoundoff = b - bVirtual;
  const long double aRoundoff = a - aVirtual;
  return {x, aRoundoff + bRoundoff};
}

// a - b exactly.
inline TwoTerms TwoDiff(long double a, long double b) {
  const long double x = a - b;
  const long double bVirtual = a - x;
  const long double aVirtual = x + bVirtual;
  const long double bRoundoff = bVirtual - b;
  const long double aRoundoff = a - aVirtual;
  return {x, aRoundoff + bRoundoff};
}

// a + b exactly, given |a| >= |b| (or a == 0).
inline TwoTerms FastTwoSum(long double a, long double b) {
  const long double x = a + b;
  const long double bVirtual = x - a;
  return {x, b - bVirtual};
}

// Splits a into two halves of at most 32 significant bits each (Dekker), so
// that products of halves are exact in a 64-bit mantissa.
inline TwoTerms Split(long double a) {
  constexpr long double kSplitter = 0x1p32L + 1.0L;
  const long double c = kSplitter * a;
  const long double aBig = c - a;
  const long double aHigh = c - aBig;
  return {aHigh, a - aHigh};
}

// a * b exactly (Dekker).
inline TwoTerms TwoProduct(long double a, long double b) {
  const long double x = a * b;
  const TwoTerms as = Split(a);
  const TwoTerms bs = Split(b);
  const long double err1 = x - as.Head * bs.Head;
  const long double err2 = err1 - as.Tail * bs.Head;
  const long double err3 = err2 - as.Head * bs.Tail;
  return {x, as.Tail * bs.Tail - err3};
}

// Components by increasing magnitude, zeros left out; empty means zero.
using Expansion = std::vector<long double>;

// a - b as an expansion of at most two components.
Expansion Difference(long double a, long double b);

// e + f and e - f.
Expansion Sum(const Expansion& e, const Expansion& f);
Expansion Subtract(const Expansion& e, const Expansion& f);

// e * b.
Expansion Scale(const Expansion& e, long double b);

// e * f.
Expansion Product(const Expansion& e, const Expansion& f);

// -1, 0 or +1: the sign of the exact value.
int Sign(const Expansion& e);

}  // namespace exact
