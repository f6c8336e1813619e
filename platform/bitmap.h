// TBitmap: an off-screen picture the program draws into and then shows.
//
// A 32-bit RGB QImage, white when created or grown, at 96 pixels per inch so
// that font sizes in points map to pixels as on a usual screen. Drawing goes
// through Canvas(); Image() ends any painting in progress and hands out the
// picture for copying or saving. Width and height of 0 are allowed: such a
// bitmap has no pixels and drawing on it does nothing.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

#include "platform/canvas.h"

namespace platform {

inline constexpr int32_t kBitmapPixelsPerInch = 96;
// 96 dots per inch in whole dots per metre, as image files store it; Qt
// rounds it back to 96.
inline constexpr int32_t kDotsPerMeter = 3780;

class TBitmap {
 public:
  TBitmap();
  TBitmap(int32_t width, int32_t height);

  // The canvas points into this object: no copies, no moves.
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Keep the picture at the top left; new pixels are white.
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);

  TCanvas& Canvas() { return canvas_; }
  const QImage& Image();
  // Ends any painting in progress; valid until the next canvas operation,
  // resize or copy of the image.
  TPixels Pixels();
  TColor Pixel(int32_t x, int32_t y) const;

 private:
  void Resize(int32_t width, int32_t height);

  // Kept apart from the image: an image without pixels forgets its size,
  // and the width is set before the height.
  int32_t width_;
  int32_t height_;
  QImage image_;
  TCanvas canvas_;  // declared after image_, which it paints on
};

}  // namespace platform
