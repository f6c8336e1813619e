// Reference signs for the exact predicates, by big-integer arithmetic.
//
// Every finite long double is an integer times a power of two, so after
// scaling all coordinates of one question to the smallest exponent among them
// the determinants are integer expressions. They are evaluated here with a
// small signed big integer, independently of the expansion arithmetic under
// test. Slow, for tests only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "triangulation/point_lists.h"

namespace reference {

// Finds the exact signs of the orientation and in-circle determinants. Orient2D and InCircle
// gather a question's coordinates into a ScaledCoordinates, which turns each into a BigInt at one
// shared scale, and then subtract, multiply and take Sign. Within each determinant all terms have
// the same degree, so the common positive factor cannot change the sign. The arithmetic operators
// trim their results: zero has no limbs and is not negative, which Sign and the comparison of
// magnitudes rely on.
class BigInt {
 public:
  BigInt() = default;

  // mantissa * 2^shift.
  static BigInt FromShifted(uint64_t mantissa, int shift, bool negative) {
    BigInt b;
    b.limbs_ = {static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32)};
    b.ShiftLeft(shift);
    b.negative_ = negative;
    b.Trim();
    return b;
  }

  int Sign() const { return limbs_.empty() ? 0 : (negative_ ? -1 : 1); }

  friend BigInt operator+(const BigInt& a, const BigInt& b) {
    if (a.negative_ == b.negative_) {
      BigInt r = AddMagnitudes(a, b);
      r.negative_ = a.negative_;
      r.Trim();
      return r;
    }
    // With opposite signs the smaller magnitude is taken from the larger, so no borrow is left at
    // the end. Equal magnitudes give all-zero limbs, which Trim turns into plain zero.
    if (CompareMagnitudes(a, b) >= 0) {
      BigInt r = SubtractMagnitudes(a, b);
      r.negative_ = a.negative_;
      r.Trim();
      return r;
    }
    BigInt r = SubtractMagnitudes(b, a);
    r.negative_ = b.negative_;
    r.Trim();
    return r;
  }

  friend BigInt operator-(const BigInt& a, const BigInt& b) {
    BigInt negated = b;
    // A zero b becomes a negative zero here; the addition's Trim clears the sign if the result is
    // zero.
    negated.negative_ = !b.negative_;
    return a + negated;
  }

  friend BigInt operator*(const BigInt& a, const BigInt& b) {
    BigInt r;
    r.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
      uint64_t carry = 0;
      for (size_t j = 0; j < b.limbs_.size(); ++j) {
        // Cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
        uint64_t t = static_cast<uint64_t>(a.limbs_[i]) * b.limbs_[j] + r.limbs_[i + j] + carry;
        r.limbs_[i + j] = static_cast<uint32_t>(t);
        carry = t >> 32;
      }
      // Assigned, not added: earlier rows end one limb lower, so this one is still zero.
      r.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
    }
    r.negative_ = a.negative_ != b.negative_;
    r.Trim();
    return r;
  }

 private:
  // Needs bits >= 0. A shift by 70 inserts two zero limbs at the low end and moves the rest by 6
  // bits.
  void ShiftLeft(int bits) {
    const int words = bits / 32;
    const int rest = bits % 32;
    limbs_.insert(limbs_.begin(), words, 0);
    // Going on would shift a 32-bit limb by 32, which is undefined.
    if (rest == 0) return;
    uint32_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry) limbs_.push_back(carry);
  }

  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    if (limbs_.empty()) negative_ = false;
  }

  static int CompareMagnitudes(const BigInt& a, const BigInt& b) {
    // More limbs means larger only because both operands are trimmed.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

  static BigInt AddMagnitudes(const BigInt& a, const BigInt& b) {
    BigInt r;
    const size_t n = std::max(a.limbs_.size(), b.limbs_.size());
    uint64_t carry = 0;
    for (size_t i = 0; i < n; ++i) {
      uint64_t t = carry;
      if (i < a.limbs_.size()) t += a.limbs_[i];
      if (i < b.limbs_.size()) t += b.limbs_[i];
      r.limbs_.push_back(static_cast<uint32_t>(t));
      carry = t >> 32;
    }
    if (carry) r.limbs_.push_back(static_cast<uint32_t>(carry));
    return r;
  }

  // |a| - |b| for |a| >= |b|.
  static BigInt SubtractMagnitudes(const BigInt& a, const BigInt& b) {
    BigInt r;
    int64_t borrow = 0;
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
      int64_t t = static_cast<int64_t>(a.limbs_[i]) - borrow;
      if (i < b.limbs_.size()) t -= b.limbs_[i];
      borrow = t < 0 ? 1 : 0;
      // t is at least -2^32 (0 - 1 - (2^32 - 1)), so one added 2^32 brings it back into a limb's
      // range.
      if (t < 0) t += int64_t{1} << 32;
      r.limbs_.push_back(static_cast<uint32_t>(t));
    }
    return r;
  }

  bool negative_ = false;
  std::vector<uint32_t> limbs_;  // magnitude, least significant first
};

// The coordinates of one question as integers at a common scale.
class ScaledCoordinates {
 public:
  explicit ScaledCoordinates(std::initializer_list<long double> values) {
    for (long double v : values) {
      // Zero is an integer at any scale and must not influence the choice.
      if (v == 0.0L) continue;
      int exponent = 0;
      std::frexp(v, &exponent);
      minExponent_ = std::min(minExponent_, exponent - 64);
    }
  }

  // v must be one of the constructor's values, or the shift could be negative. For {1, 4} the
  // minimum is -63: 1 becomes 2^63, and 4 becomes 2^63 shifted by 2.
  BigInt operator()(long double v) const {
    if (v == 0.0L) return BigInt();
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(v), &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    return BigInt::FromShifted(mantissa, exponent - 64 - minExponent_, v < 0.0L);
  }

 private:
  // Above any long double's exponent, so the first nonzero value replaces it.
  int minExponent_ = 1 << 20;
};

inline int Orient2D(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) {
  const ScaledCoordinates s{a.X, a.Y, b.X, b.Y, c.X, c.Y};
  const BigInt acx = s(a.X) - s(c.X), acy = s(a.Y) - s(c.Y);
  const BigInt bcx = s(b.X) - s(c.X), bcy = s(b.Y) - s(c.Y);
  return (acx * bcy - acy * bcx).Sign();
}

// Positive when d lies inside the circle through counterclockwise a, b, c; clockwise corners flip
// the sign. For (1,0), (0,1), (-1,0) and d at the origin the unscaled sum is 1 + 0 + 1 = 2.
inline int InCircle(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c,
                    const TFloatPoint& d) {
  const ScaledCoordinates s{a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y};
  const BigInt adx = s(a.X) - s(d.X), ady = s(a.Y) - s(d.Y);
  const BigInt bdx = s(b.X) - s(d.X), bdy = s(b.Y) - s(d.Y);
  const BigInt cdx = s(c.X) - s(d.X), cdy = s(c.Y) - s(d.Y);
  const BigInt aLift = adx * adx + ady * ady;
  const BigInt bLift = bdx * bdx + bdy * bdy;
  const BigInt cLift = cdx * cdx + cdy * cdy;
  return (aLift * (bdx * cdy - cdx * bdy) + bLift * (cdx * ady - adx * cdy) +
          cLift * (adx * bdy - bdx * ady))
      .Sign();
}

}  // namespace reference
