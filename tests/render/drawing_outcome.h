// What a drawing into a fresh bitmap left: its picture, and the float error
// it ended with, if any. Lets tests compare two drawings whole, errors and all.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "platform/float_errors.h"

struct TOutcome {
  QImage Picture;
  std::optional<std::string> Error;
};

template <typename Draw>
TOutcome Outcome(int32_t width, int32_t height, Draw draw) {
  platform::TBitmap bitmap(width, height);
  TOutcome outcome;
  try {
    draw(bitmap);
  } catch (const platform::FloatError& e) {
    outcome.Error = e.what();
  }
  outcome.Picture = bitmap.Image().copy();
  return outcome;
}
