// Where to write level labels along contour lines, in picture pixels.
//
// A label sits centred on a stretch of its line as long as the label is
// wide, where that stretch is straight enough: no vertex of the stretch lies
// farther from the chord joining its ends than a quarter of the label's
// height, and the chord is at least nine tenths of the label's width. The
// label is turned with the chord and kept readable: its angle lies in
// (-90, 90] degrees, the baseline running rightwards (straight down at 90,
// pixel Y growing downwards). Its box (the label with a margin round it) is
// a turned rectangle that overlaps no box placed before it and no forbidden
// rectangle (the frame, the key), and lies inside the picture. Lines are
// labelled in the order given, each at most every `spacing` pixels along it,
// the first label centred on the line's first `spacing` pixels (on the whole
// line when it is shorter); where a place fails, the next is tried a quarter
// of the label further on.
// The line is cut under each label: the gap is the stretch of the line the
// label covers, given as distances along the line from its first point.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct TPixelPoint {
  long double X, Y;
};

// An upright rectangle of pixels: Left <= X <= Right, Top <= Y <= Bottom.
struct TPixelRect {
  long double Left, Top, Right, Bottom;
};

struct TLabelLine {
  std::vector<TPixelPoint> Points;  // a ring repeats no point: Closed joins the ends
  bool Closed = false;
  long double Width = 0, Height = 0;  // the label's text, in pixels
};

struct TLabelRules {
  TPixelRect Picture{0, 0, 0, 0};     // every box lies inside it
  std::vector<TPixelRect> Forbidden;  // no box reaches into these
  long double Margin = 2;             // round the text, in pixels
  long double Spacing = 200;          // from one label's centre to the next on a line
};

struct TPlacedLabel {
  int32_t Line = 0;  // index into the lines given
  TPixelPoint Centre{0, 0};
  long double Angle = 0;                 // degrees, in (-90, 90]
  std::array<TPixelPoint, 4> Box;        // corners of the box, margin included, round in order
  long double GapStart = 0, GapEnd = 0;  // the stretch of the line under the label
};

std::vector<TPlacedLabel> PlaceLabels(const std::vector<TLabelLine>& lines,
                                      const TLabelRules& rules);

// Whether two boxes (corners round in order, convex) overlap by more than a touch.
bool BoxesOverlap(const std::array<TPixelPoint, 4>& a, const std::array<TPixelPoint, 4>& b);

// The pieces of a line left to draw once the given gaps (distances along it,
// as PlaceLabels gives them) are cut out.
using TLineGaps = std::vector<std::pair<long double, long double>>;
std::vector<std::vector<TPixelPoint>> CutGaps(const TLabelLine& line, TLineGaps gaps);
