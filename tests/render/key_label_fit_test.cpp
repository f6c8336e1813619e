#include "render/key_label_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace {

int32_t WidestLabel(platform::TCanvas& canvas, const std::vector<std::string>& labels,
                    int32_t size) {
  canvas.Font.Size = size;
  int32_t widest = 0;
  for (const std::string& label : labels) widest = std::max(widest, canvas.TextWidth(label));
  return widest;
}

// Each case: the size found fits, the next larger one (when the start did
// not fit) does not, and a start that fits is kept.
TEST(FitKeyFontSize, TakesTheLargestSizeAtWhichEveryLabelFits) {
  platform::TBitmap bitmap(111, 271);
  platform::TCanvas& canvas = bitmap.Canvas();
  const std::vector<std::string> wide = {"-12345.000", "-0.500", "1E5"};
  const std::vector<std::string> nine = {"100.000", "500.000", "900.000"};
  struct Case {
    std::vector<std::string> labels;
    int32_t start;
  } cases[] = {{{"500.000"}, 81}, {nine, 16}, {nine, 9}, {wide, 16}, {wide, 30}, {{"1E5"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.front() + " from " + std::to_string(c.start));
    const int32_t size = FitKeyFontSize(canvas, c.labels, 30, 111, c.start);
    EXPECT_EQ(canvas.Font.Size, size);
    EXPECT_LE(size, c.start);
    EXPECT_LE(WidestLabel(canvas, c.labels, size), 81);
    if (WidestLabel(canvas, c.labels, c.start) <= 81) {
      EXPECT_EQ(size, c.start);
    } else {
      EXPECT_GT(WidestLabel(canvas, c.labels, size + 1), 81);
    }
  }
  // The one level of the default data at its 81 points needs a smaller face.
  EXPECT_LT(FitKeyFontSize(canvas, std::vector<std::string>{"500.000"}, 30, 111, 81), 81);
  // Nothing fits into no room: the smallest size, and 0 stays 0.
  EXPECT_EQ(FitKeyFontSize(canvas, wide, 30, 30, 16), 1);
  EXPECT_EQ(FitKeyFontSize(canvas, wide, 30, 111, 0), 0);
}

}  // namespace
