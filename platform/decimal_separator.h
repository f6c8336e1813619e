// The decimal separator of the user's locale, read once at start-up and used
// both to read numbers and to write the key's labels. "." until set.
#pragma once

namespace platform {

char DecimalSeparator();
void SetDecimalSeparator(char separator);

}  // namespace platform
