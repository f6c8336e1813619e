#include "render/equal_scale.h"

#include <cmath>

TFrame EqualScaleFrame(const TDataExtent& extent, const TFrame& box) {
  // Half ranges: a range across the whole float range does not overflow.
  const long double halfX = extent.MaxX / 2 - extent.MinX / 2;
  const long double halfY = extent.MaxY / 2 - extent.MinY / 2;
  if (!(halfX > 0.0L && halfY > 0.0L && std::isfinite(halfX) && std::isfinite(halfY)) ||
      !(box.Width > 0.0L && box.Height > 0.0L))
    return box;
  const long double dataRatio = halfX / halfY;  // width over height
  TFrame frame = box;
  if (dataRatio >= box.Width / box.Height) {
    frame.Height = box.Width / dataRatio;
    frame.Top = box.Top + (box.Height - frame.Height) / 2;
  } else {
    frame.Width = box.Height * dataRatio;
    frame.Left = box.Left + (box.Width - frame.Width) / 2;
  }
  return frame;
}
