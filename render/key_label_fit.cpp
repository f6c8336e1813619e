#include "render/key_label_fit.h"

namespace {

bool AllLabelsFit(const platform::TCanvas& canvas, std::span<const std::string> labels,
                  int32_t room) {
  for (const std::string& label : labels)
    if (canvas.TextWidth(label) > room) return false;
  return true;
}

}  // namespace

int32_t FitKeyFontSize(platform::TCanvas& canvas, std::span<const std::string> labels, int32_t x,
                       int32_t width, int32_t fontSize) {
  const int32_t room = width - x;
  int32_t size = fontSize;
  // Text widths grow with the size, though not strictly (hinting), so the
  // sizes are tried one by one downwards: at most a few dozen measurements.
  for (; size > 1; --size) {
    canvas.Font.Size = size;
    if (AllLabelsFit(canvas, labels, room)) break;
  }
  canvas.Font.Size = size;
  return size;
}
