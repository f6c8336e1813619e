// The screen cursor, as far as the computation needs it: an hourglass while
// the contour set is traced. The window installs a setter; without one the
// calls only record the cursor.
#pragma once

namespace platform {

enum TCursor : int { crDefault = 0, crHourGlass = -11 };

using CursorSetter = void (*)(TCursor);

CursorSetter SetCursorSetter(CursorSetter setter);

void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

// Shows the hourglass for its lifetime and the default cursor afterwards,
// also when the guarded work fails.
class HourGlass {
 public:
  HourGlass() { SetScreenCursor(crHourGlass); }
  ~HourGlass() { SetScreenCursor(crDefault); }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;
};

}  // namespace platform
