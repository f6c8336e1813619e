/*
 * Pairs a QImage with a canvas that paints on that same object. Resizing, Image() and Pixels()
 * release the canvas first, so no painter is active while the pixels are swapped or handed out. A
 * resize moves a new image into the same member, which keeps the canvas's device pointer valid.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <utility>

namespace platform {
namespace {

QImage WhiteImage(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return QImage();
  QImage image(width, height, QImage::Format_RGB32);
  // Qt reports a failed allocation as a null image; throwing keeps null for empty sizes only.
  if (image.isNull()) throw std::bad_alloc();
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  image.fill(Qt::white);
  return image;
}

}  // namespace

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(int32_t width, int32_t height)
    : width_(width), height_(height), image_(WhiteImage(width, height)), canvas_(&image_) {
  assert(width >= 0 && height >= 0);
  // Set outright because the image may be null here, and text must keep its size when the bitmap
  // grows later.
  canvas_.Font.PixelsPerInch = kBitmapPixelsPerInch;
}

void TBitmap::SetWidth(int32_t width) { Resize(width, Height()); }
void TBitmap::SetHeight(int32_t height) { Resize(Width(), height); }

void TBitmap::Resize(int32_t width, int32_t height) {
  assert(width >= 0 && height >= 0);
  if (width == Width() && height == Height()) return;
  canvas_.Release();
  QImage resized = WhiteImage(width, height);
  // Going from 4 x 3 to 6 x 2 copies 16 bytes in each of 2 rows.
  int32_t keptWidth = std::min(width, Width());
  int32_t keptHeight = std::min(height, Height());
  for (int32_t y = 0; y < keptHeight; ++y)
    std::memcpy(resized.scanLine(y), image_.constScanLine(y), static_cast<size_t>(keptWidth) * 4);
  image_ = std::move(resized);
  width_ = width;
  height_ = height;
}

const QImage& TBitmap::Image() {
  canvas_.Release();
  return image_;
}

TPixels TBitmap::Pixels() {
  canvas_.Release();
  if (image_.isNull()) return {};
  static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
  return {reinterpret_cast<std::uint32_t*>(image_.bits()), width_, height_,
          static_cast<std::ptrdiff_t>(image_.bytesPerLine() / 4)};
}

TColor TBitmap::Pixel(int32_t x, int32_t y) const {
  assert(x >= 0 && x < Width() && y >= 0 && y < Height());
  return FromQRgb(image_.pixel(x, y));
}

}  // namespace platform
