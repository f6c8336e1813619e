/*
 * Records the current cursor and forwards each change to the installed setter.
 */
#include "platform/screen_cursor.h"

namespace platform {
namespace {
CursorSetter gSetter = nullptr;
TCursor gCursor = crDefault;
}  // namespace

// The recorded cursor is not replayed to a new setter, which first hears of the next change.
CursorSetter SetCursorSetter(CursorSetter setter) {
  CursorSetter previous = gSetter;
  gSetter = setter;
  return previous;
}

void SetScreenCursor(TCursor cursor) {
  gCursor = cursor;
  if (gSetter) gSetter(cursor);
}

TCursor ScreenCursor() { return gCursor; }

}  // namespace platform
