#include "render/fast_fill.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {

// 16.16 fixed point, as the rasteriser keeps x.
constexpr int64_t kOne = int64_t{1} << 16;
constexpr int64_t kHalf = kOne / 2;

// Rows Top .. Bottom of an edge: at row Top its x + 1/2 is X, and it moves
// by Delta per row.
struct TPiece {
  int64_t X;
  int64_t Delta;
  int32_t Top;
  int32_t Bottom;
};

// The edges of one triangle cut into pieces, as the rasteriser sets them up
// for the rows top .. bottom and the columns 0 .. width - 1.
class TEdgePieces {
 public:
  TEdgePieces(int32_t top, int32_t bottom, int32_t width)
      : top_(top), bottom_(bottom), right_(width * kOne) {}

  void AddEdge(platform::TPoint a, platform::TPoint b);

  const TPiece* begin() const { return pieces_; }
  const TPiece* end() const { return pieces_ + count_; }

 private:
  void Push(int64_t x, int64_t delta, int32_t top, int32_t bottom) {
    assert(count_ < kMaxPieces);
    pieces_[count_++] = {x, delta, top, bottom};
  }
  // Splits off the rows where the edge lies beyond the column boundary
  // `boundary` (0 or right_) as a vertical piece along it; true when nothing
  // of the edge is left.
  bool Clip(int64_t& x, int32_t& top, int32_t& bottom, int64_t slope, int64_t boundary);

  // Each edge gives at most a piece beyond either side and one between.
  static constexpr int kMaxPieces = 9;
  TPiece pieces_[kMaxPieces];
  int count_ = 0;
  int32_t top_, bottom_;
  int64_t left_ = 0, right_;
};

void TEdgePieces::AddEdge(platform::TPoint a, platform::TPoint b) {
  if (a.Y > b.Y) std::swap(a, b);
  // Rows whose centres y + 1/2 lie in [a.Y, b.Y).
  int32_t top = std::max(top_, a.Y);
  int32_t bottom = std::min(bottom_, b.Y - 1);
  if (top > bottom) return;
  const int64_t startX = kHalf + a.X * kOne;
  if (a.X == b.X) {
    Push(std::clamp(startX, left_, right_), 0, top, bottom);
    return;
  }
  // The slope as the rasteriser has it: a double, truncated to 16.16.
  const double slope = static_cast<double>(int64_t{64} * (b.X - a.X)) /
                       static_cast<double>(int64_t{64} * (b.Y - a.Y));
  const int64_t slopeFixed = static_cast<int64_t>(slope * 65536.0);
  int64_t x = startX + ((slopeFixed * (top * kOne + kHalf - a.Y * kOne)) >> 16);
  if (Clip(x, top, bottom, slopeFixed, left_)) return;
  if (Clip(x, top, bottom, slopeFixed, right_)) return;
  Push(x, slopeFixed, top, bottom);
}

bool TEdgePieces::Clip(int64_t& x, int32_t& top, int32_t& bottom, int64_t slope, int64_t boundary) {
  const bool right = boundary == right_;
  // Starting on the boundary: kept when heading inside.
  if (x == boundary) {
    if ((slope > 0) != right) return false;
    Push(boundary, 0, top, bottom);
    return true;
  }
  // Ending on the boundary: kept when coming from inside.
  const int64_t last = x + slope * (bottom - top);
  if (last == boundary) {
    if ((slope < 0) != right) return false;
    Push(boundary, 0, top, bottom);
    return true;
  }
  if ((last < boundary) != (x < boundary)) {
    // Crosses it: the crossing row, in 16.16, through a double division.
    const int64_t rows =
        static_cast<int64_t>(static_cast<double>(boundary - x) / (static_cast<double>(slope) * (1.0 / 65536.0)));
    if ((x < boundary) != right) {
      // Comes in from outside: the rows up to the crossing lie on the boundary.
      const int32_t height = static_cast<int32_t>((rows + 1) >> 16);
      const int32_t middle = top + height;
      Push(boundary, 0, top, middle);
      if (middle == bottom) return true;
      x += slope * (height + 1);
      top = middle + 1;
    } else {
      // Goes out: the rows after the crossing lie on the boundary.
      const int32_t height = static_cast<int32_t>(rows >> 16);
      const int32_t middle = top + height;
      if (middle != bottom) {
        Push(boundary, 0, middle + 1, bottom);
        bottom = middle;
      }
    }
    return false;
  }
  // Wholly outside: all of it on the boundary.
  if ((x < boundary) != right) {
    Push(boundary, 0, top, bottom);
    return true;
  }
  return false;
}

}  // namespace

bool FastFillReaches(const std::array<platform::TPoint, 3>& corners) {
  return std::all_of(corners.begin(), corners.end(), [](const platform::TPoint& p) {
    return std::abs(p.X) <= kFastFillReach && std::abs(p.Y) <= kFastFillReach;
  });
}

void FastFillTriangle(const platform::TPixels& pixels, const std::array<platform::TPoint, 3>& corners,
                      uint32_t word) {
  assert(FastFillReaches(corners));
  // The rows whose centres lie between the highest and the lowest corner.
  const auto [minY, maxY] = std::minmax({corners[0].Y, corners[1].Y, corners[2].Y});
  const int32_t top = std::max(0, minY);
  const int32_t bottom = std::min(pixels.Height - 1, maxY - 1);
  if (top > bottom || pixels.Width <= 0) return;

  TEdgePieces pieces(top, bottom, pixels.Width);
  for (int j = 0; j < 3; ++j) pieces.AddEdge(corners[j], corners[(j + 1) % 3]);

  uint32_t* row = pixels.Bits + top * pixels.Stride;
  for (int32_t y = top; y <= bottom; ++y, row += pixels.Stride) {
    // Where each edge crosses the row's centre line, as a column boundary.
    int32_t crossings[9];
    int count = 0;
    for (const TPiece& piece : pieces) {
      if (y < piece.Top || y > piece.Bottom) continue;
      const int64_t boundary = (piece.X + piece.Delta * (y - piece.Top)) >> 16;
      crossings[count++] = static_cast<int32_t>(std::clamp<int64_t>(boundary, 0, pixels.Width));
    }
    // Odd-even: from the first crossing to the second, the third to the fourth.
    for (int i = 1; i < count; ++i)
      for (int k = i; k > 0 && crossings[k] < crossings[k - 1]; --k) std::swap(crossings[k], crossings[k - 1]);
    for (int k = 0; k + 1 < count; k += 2) std::fill(row + crossings[k], row + crossings[k + 1], word);
  }
}
