/*
 * Turns floating-point failures into FloatError exceptions, either by testing operands and
 * quotient directly or by reading the sticky status flags gathered since a scope began.
 */
#include "platform/float_errors.h"

#include <cfenv>
#include <cmath>

namespace platform {

void RaiseInvalidOp() { throw FloatError(kInvalidOpMessage); }
void RaiseZeroDivide() { throw FloatError(kZeroDivideMessage); }
void RaiseOverflow() { throw FloatError(kOverflowMessage); }

long double CheckedDivide(long double n, long double d) {
  if (std::isnan(n) || std::isnan(d)) RaiseInvalidOp();
  if (d == 0.0L) {
    if (n == 0.0L) RaiseInvalidOp();
    RaiseZeroDivide();
  }
  // Infinity over infinity is caught before dividing, because its NaN quotient would pass the
  // isinf test below.
  if (std::isinf(n) && std::isinf(d)) RaiseInvalidOp();
  long double q = n / d;
  if (std::isinf(q)) RaiseOverflow();
  return q;
}

FloatErrorScope::FloatErrorScope() {
  std::fegetexceptflag(&outer_, kFloatErrorFlags);
  std::feclearexcept(kFloatErrorFlags);
}

FloatErrorScope::~FloatErrorScope() {
  // Read before the outer flags are put back, since that overwrites them; what was set here is
  // then raised again on top.
  const int own = std::fetestexcept(kFloatErrorFlags);
  std::fesetexceptflag(&outer_, kFloatErrorFlags);
  if (own) std::feraiseexcept(own);  // exceptions are not trapped: this only sets flags
}

void FloatErrorScope::Check() const {
  int raised = std::fetestexcept(kFloatErrorFlags);
  if (raised & FE_INVALID) RaiseInvalidOp();
  if (raised & FE_DIVBYZERO) RaiseZeroDivide();
  if (raised & FE_OVERFLOW) RaiseOverflow();
}

}  // namespace platform
