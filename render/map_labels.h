// Level labels on a map: where each goes, and the gaps cut in the lines
// under them.
//
// Labels are written in the precision the level step needs (as the key's),
// 8 points high at the style's resolution, centred on straight stretches of
// the lines (label_placement.h) inside the map's frame and clear of the key;
// with index contours only the index lines are labelled. Long lines are
// labelled first, so that the room goes to the lines that carry the map.
// Positions are pixels relative to the frame's top-left corner, as the
// lines are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contours/contour_lines.h"
#include "contours/contour_map.h"
#include "render/label_placement.h"
#include "render/map_frame.h"

inline constexpr int32_t kLabelFontSize = 8;  // points

struct TMapLabel {
  TPixelPoint Centre{0, 0};
  long double Angle = 0;  // degrees, in (-90, 90]
  std::string Text;
  std::array<TPixelPoint, 4> Box;  // the text and its margin, corners round in order
};

struct TMapLabels {
  int32_t PixelsPerInch = 96;
  std::vector<TMapLabel> Labels;
  std::vector<TLineGaps> Gaps;  // by line, along the line's LinePixels
};

// A contour line's points in the frame's pixels (TMapFrame::Exact), points
// nearer than a quarter pixel to the last one kept left out.
std::vector<TPixelPoint> LinePixels(const TContourMap& map, const TContourLine& line,
                                    const TMapFrame& frame);

// How much thicker lines, markers and text are at dpi (0: the screen's 96).
long double StyleScale(int32_t dpi);
