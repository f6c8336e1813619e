// The contour count text: a whole number truncated toward zero, or one of the
// count's two messages.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/plot/parse_number.h"
#include "app/plot/plot_driver.h"
#include "fuzz/fuzz_checks.h"
#include "platform/float_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int32_t count = 0;
  try {
    count = ReadContourCount(text);
  } catch (const EConvertError& error) {
    // what() ends at a NUL byte that the text may hold.
    const std::string message = InvalidNumberMessage(text);
    fuzz::Check(error.what() == message.substr(0, message.find('\0')),
                std::string("message: ") + error.what());
    return 0;
  } catch (const platform::FloatError& error) {
    fuzz::Check(std::string(error.what()) == platform::kInvalidOpMessage, error.what());
    const long double whole = std::trunc(ParseNumber(text));
    fuzz::Check(whole < -2147483648.0L || whole > 2147483647.0L, "refused a count in range");
    return 0;
  }
  fuzz::Check(static_cast<long double>(count) == std::trunc(ParseNumber(text)),
              "not the truncated value");
  return 0;
}
