// The equal-scale frame: where a map goes in its box when one unit of X and
// one unit of Y must take the same length.
//
// The frame is the largest rectangle of the data's proportions that fits the
// box, centred in it, with blank margins left and right (a tall map) or above
// and below (a wide one). Extents with a zero or non-finite range have no
// proportions to keep and fill the box, as the stretched map does.
#pragma once

struct TFrame {
  long double Left = 0.0L;
  long double Top = 0.0L;
  long double Width = 0.0L;
  long double Height = 0.0L;
};

struct TDataExtent {
  long double MinX = 0.0L;
  long double MaxX = 0.0L;
  long double MinY = 0.0L;
  long double MaxY = 0.0L;
};

TFrame EqualScaleFrame(const TDataExtent& extent, const TFrame& box);
