/*
 * Holds one process-wide character that the setter overwrites and the getter returns.
 */
#include "platform/decimal_separator.h"

namespace platform {
namespace {
char gSeparator = '.';
}

char DecimalSeparator() { return gSeparator; }
void SetDecimalSeparator(char separator) { gSeparator = separator; }

}  // namespace platform
