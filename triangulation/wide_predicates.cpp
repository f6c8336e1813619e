#include "triangulation/wide_predicates.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>

namespace exact::wide {

namespace {

// v = Mantissa * 2^Exponent with a 64-bit integer mantissa (v finite, nonzero).
struct TBinary {
  uint64_t Mantissa;
  int Exponent;
};

TBinary Split(long double v) {
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
  return {static_cast<uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

// The values as integers, all scaled by one power of two: exact, since the
// lowest bit of any of them becomes the integers' unit.
template <size_t N>
std::array<mpz_class, N> ScaledIntegers(const std::array<long double, N>& values) {
  int base = INT_MAX;
  for (long double v : values) {
    assert(std::isfinite(v));
    if (v != 0.0L) base = std::min(base, Split(v).Exponent);
  }
  std::array<mpz_class, N> integers;
  for (size_t i = 0; i < N; ++i) {
    if (values[i] == 0.0L) continue;
    const TBinary binary = Split(values[i]);
    mpz_import(integers[i].get_mpz_t(), 1, 1, sizeof binary.Mantissa, 0, 0, &binary.Mantissa);
    integers[i] <<= static_cast<mp_bitcnt_t>(binary.Exponent - base);
    if (values[i] < 0.0L) integers[i] = -integers[i];
  }
  return integers;
}

}  // namespace

void TChoice::See(const TFloatPoint& p) {
  for (long double v : {p.X, p.Y}) {
    if (!std::isfinite(v)) finite_ = false;
    const long double magnitude = std::fabs(v);
    if (v != 0.0L && (smallest_ == 0.0L || magnitude < smallest_)) smallest_ = magnitude;
  }
  if (!seen_) {
    minX_ = maxX_ = p.X;
    minY_ = maxY_ = p.Y;
    seen_ = true;
  }
  minX_ = std::min(minX_, p.X);
  maxX_ = std::max(maxX_, p.X);
  minY_ = std::min(minY_, p.Y);
  maxY_ = std::max(maxY_, p.Y);
}

void TChoice::Join(const TChoice& other) {
  finite_ = finite_ && other.finite_;
  if (other.smallest_ != 0.0L && (smallest_ == 0.0L || other.smallest_ < smallest_))
    smallest_ = other.smallest_;
  if (!other.seen_) return;
  if (!seen_) {
    minX_ = other.minX_;
    maxX_ = other.maxX_;
    minY_ = other.minY_;
    maxY_ = other.maxY_;
    seen_ = true;
  }
  // Beside a non-finite coordinate, which decides alone, the extremes do not
  // depend on the order the points were seen in.
  minX_ = std::min(minX_, other.minX_);
  maxX_ = std::max(maxX_, other.maxX_);
  minY_ = std::min(minY_, other.minY_);
  maxY_ = std::max(maxY_, other.maxY_);
}

bool TChoice::Wide() const {
  if (!finite_) return false;
  constexpr long double kSmallest = 0x1p-4000L, kWidest = 0x1p4000L;
  // Rounded differences: a true one of kWidest or more never rounds below it.
  const bool exact = (smallest_ == 0.0L || smallest_ >= kSmallest) && maxX_ - minX_ < kWidest &&
                     maxY_ - minY_ < kWidest;
  return !exact;
}

int Orient2D(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) {
  const auto [ax, ay, bx, by, cx, cy] = ScaledIntegers<6>({a.X, a.Y, b.X, b.Y, c.X, c.Y});
  const mpz_class det = (ax - cx) * (by - cy) - (ay - cy) * (bx - cx);
  return sgn(det);
}

int InCircle(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
             const TFloatPoint& d) {
  const auto [ax, ay, bx, by, cx, cy, dx, dy] =
      ScaledIntegers<8>({a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y});
  const mpz_class adx = ax - dx, ady = ay - dy;
  const mpz_class bdx = bx - dx, bdy = by - dy;
  const mpz_class cdx = cx - dx, cdy = cy - dy;
  const mpz_class aLift = adx * adx + ady * ady;
  const mpz_class bLift = bdx * bdx + bdy * bdy;
  const mpz_class cLift = cdx * cdx + cdy * cdy;
  const mpz_class det = aLift * (bdx * cdy - cdx * bdy) + bLift * (cdx * ady - adx * cdy) +
                        cLift * (adx * bdy - bdx * ady);
  return sgn(det);
}

}  // namespace exact::wide
