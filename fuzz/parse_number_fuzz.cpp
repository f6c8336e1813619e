// ParseNumber on any text, with '.' or ',' as the decimal separator (the
// first byte chooses). A text is either a finite number, which reads back
// exactly from its 21-digit form, or refused with the message that quotes it
// whole.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/files/mesh_export.h"
#include "app/plot/parse_number.h"
#include "fuzz/fuzz_checks.h"
#include "platform/decimal_separator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char separator = data[0] % 2 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  platform::SetDecimalSeparator(separator);
  long double value = 0;
  try {
    value = ParseNumber(text);
  } catch (const EConvertError& error) {
    // what() ends at a NUL byte that the text may hold.
    const std::string message = InvalidNumberMessage(text);
    fuzz::Check(error.what() == message.substr(0, message.find('\0')),
                std::string("message: ") + error.what());
    return 0;
  }
  fuzz::Check(std::isfinite(value), "a number that is not finite");
  // The exact digits of the value read back to the same value.
  std::string digits = JsonNumber(value);
  if (separator == ',')
    for (char& c : digits)
      if (c == '.') c = ',';
  fuzz::Check(ParseNumber(digits) == value, "does not read back: " + digits);
  platform::SetDecimalSeparator('.');
  return 0;
}
