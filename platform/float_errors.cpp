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
  if (std::isinf(n) && std::isinf(d)) RaiseInvalidOp();
  long double q = n / d;
  if (std::isinf(q)) RaiseOverflow();
  return q;
}

FloatErrorScope::FloatErrorScope() { std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }

void FloatErrorScope::Check() const {
  int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) RaiseInvalidOp();
  if (raised & FE_DIVBYZERO) RaiseZeroDivide();
  if (raised & FE_OVERFLOW) RaiseOverflow();
}

}  // namespace platform
