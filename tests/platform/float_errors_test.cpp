/*
 * Checks that floating-point faults, which the hardware only notes in status flags, come out as
 * FloatError with a fixed text. A scope object watches the flags and throws when asked, and
 * MessageOf turns the outcome into a string to compare. The flags outlive a single operation, so a
 * test that raises them itself must not leave them behind.
 */
#include "platform/float_errors.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "platform/message_pump.h"

namespace {

using platform::CheckedDivide;
using platform::FloatError;
using platform::FloatErrorScope;

// Keeps the compiler from folding the arithmetic away.
volatile long double gZero = 0.0L;
volatile long double gHuge = std::numeric_limits<long double>::max();

// Other exception types pass through and fail the test.
std::string MessageOf(auto action) {
  try {
    action();
  } catch (const FloatError& error) {
    return error.what();
  }
  return "no error";
}

TEST(FloatErrors, CheckedDivideRaisesWhatATrappingUnitWould) {
  EXPECT_EQ(CheckedDivide(1.0L, 4.0L), 0.25L);
  // Zero by zero is an invalid operation, not a division by zero.
  EXPECT_EQ(MessageOf([] { CheckedDivide(0.0L, 0.0L); }), "Invalid floating point operation");
  EXPECT_EQ(MessageOf([] { CheckedDivide(-3.0L, 0.0L); }), "Floating point division by zero");
  EXPECT_EQ(MessageOf([] { CheckedDivide(gHuge, 0.5L); }), "Floating point overflow");
}

TEST(FloatErrors, ScopeReportsTheFirstFlagInOrder) {
  EXPECT_EQ(MessageOf([] {
              FloatErrorScope scope;
              // The volatile operand and result make the multiplication really happen before
              // Check.
              volatile long double r = gHuge * 2.0L;
              (void)r;
              scope.Check();
            }),
            "Floating point overflow");
  EXPECT_EQ(MessageOf([] {
              FloatErrorScope scope;
              volatile long double r = gZero / gZero;
              (void)r;
              scope.Check();
            }),
            "Invalid floating point operation");
  EXPECT_EQ(MessageOf([] {
              FloatErrorScope scope;
              volatile long double r = 1.0L / 3;
              (void)r;
              scope.Check();  // inexact results are quiet
            }),
            "no error");
}

TEST(FloatErrors, NestedScopeKeepsTheOuterFlags) {
  FloatErrorScope outer;
  volatile long double r = gHuge * 2.0L;
  (void)r;
  { FloatErrorScope inner; }
  EXPECT_EQ(MessageOf([&] { outer.Check(); }), "Floating point overflow");
  // Outer's overflow was raised on purpose and must not reach later tests.
  std::feclearexcept(FE_ALL_EXCEPT);
}

void PumpThatOverflows() {
  volatile long double r = gHuge * 2.0L;
  (void)r;
}

TEST(FloatErrors, MessagePumpLeavesTheFlagsAsTheyWere) {
  platform::SetMessagePump(PumpThatOverflows);
  FloatErrorScope scope;
  // The pump overflows here, so Check reports an error unless ProcessMessages restores the flags.
  platform::ProcessMessages();
  platform::SetMessagePump(nullptr);
  EXPECT_EQ(MessageOf([&] { scope.Check(); }), "no error");
}

}  // namespace
