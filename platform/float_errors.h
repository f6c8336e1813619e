// Floating-point errors as the program reports them.
//
// Invalid operations, divisions by zero and overflows must end a run with a
// message instead of letting NaN or infinity flow on. Exceptions are not
// trapped process-wide (the GUI toolkit expects the usual environment);
// instead the arithmetic that can fail is checked where it happens:
// CheckedDivide for a division, FloatErrorScope for a stretch of arithmetic
// whose sticky status flags are tested afterwards.
#pragma once

#include <cfenv>
#include <stdexcept>

namespace platform {

// The floating-point flags that end a run with a message.
inline constexpr int kFloatErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline constexpr const char* kInvalidOpMessage = "Invalid floating point operation";
inline constexpr const char* kZeroDivideMessage = "Floating point division by zero";
inline constexpr const char* kOverflowMessage = "Floating point overflow";

class FloatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

// n / d with the errors a trapping FPU would raise: 0/0 (or a NaN operand) is
// an invalid operation, x/0 a division by zero, an infinite quotient overflow.
long double CheckedDivide(long double n, long double d);

// Clears the invalid, divide-by-zero and overflow flags on construction;
// Check() raises the first of them that has been set since, in that order.
// Scopes nest: the flags an enclosing scope had collected are put back, with
// this scope's own added, when it ends.
class FloatErrorScope {
 public:
  FloatErrorScope();
  ~FloatErrorScope();
  FloatErrorScope(const FloatErrorScope&) = delete;
  FloatErrorScope& operator=(const FloatErrorScope&) = delete;
  void Check() const;

 private:
  std::fexcept_t outer_;
};

}  // namespace platform
