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

  TPiece* begin() { return pieces_; }
  TPiece* end() { return pieces_ + count_; }
  int size() const { return count_; }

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
    const int64_t rows = static_cast<int64_t>(static_cast<double>(boundary - x) /
                                              (static_cast<double>(slope) * (1.0 / 65536.0)));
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

// Fills row y from the crossing at x0 to the one at x1 (16.16, either order).
inline void FillBetween(uint32_t* row, int64_t x0, int64_t x1, int32_t width, uint32_t word) {
  int64_t from = std::clamp<int64_t>(x0 >> 16, 0, width);
  int64_t to = std::clamp<int64_t>(x1 >> 16, 0, width);
  if (from > to) std::swap(from, to);
  for (uint32_t* pixel = row + from; pixel != row + to; ++pixel) *pixel = word;
}

// The general case, as the rasteriser does it: on each row, the crossings of
// the pieces there, sorted, filled first to second, third to fourth.
void FillRowByRow(const platform::TPixels& pixels, TEdgePieces& pieces, int32_t top, int32_t bottom,
                  uint32_t word) {
  uint32_t* row = pixels.Bits + top * pixels.Stride;
  for (int32_t y = top; y <= bottom; ++y, row += pixels.Stride) {
    int64_t crossings[9];
    int count = 0;
    for (const TPiece& piece : pieces) {
      if (y < piece.Top || y > piece.Bottom) continue;
      crossings[count++] = piece.X + piece.Delta * (y - piece.Top);
    }
    for (int i = 1; i < count; ++i)
      for (int k = i; k > 0 && crossings[k] < crossings[k - 1]; --k)
        std::swap(crossings[k], crossings[k - 1]);
    for (int k = 0; k + 1 < count; k += 2)
      FillBetween(row, crossings[k], crossings[k + 1], pixels.Width, word);
  }
}

// The usual case, faster: every row crossed by exactly two pieces, followed
// down the rows in pairs. False when the pieces do not pair up so, having
// filled at most rows that the row-by-row fill fills alike.
bool FillTwoAtATime(const platform::TPixels& pixels, TEdgePieces& pieces, int32_t top,
                    int32_t bottom, uint32_t word) {
  // Twice the rows in all, none outside top .. bottom; sorted by their top.
  int64_t covered = 0;
  for (const TPiece& piece : pieces) {
    if (piece.Top > piece.Bottom || piece.Top < top || piece.Bottom > bottom) return false;
    covered += piece.Bottom - piece.Top + 1;
  }
  if (covered != 2 * (int64_t{bottom} - top + 1)) return false;
  TPiece* sorted = pieces.begin();
  const int count = pieces.size();
  for (int i = 1; i < count; ++i)
    for (int k = i; k > 0 && sorted[k].Top < sorted[k - 1].Top; --k)
      std::swap(sorted[k], sorted[k - 1]);

  const TPiece* a = nullptr;
  const TPiece* b = nullptr;
  int next = 0;
  int64_t xa = 0, xb = 0;
  uint32_t* row = pixels.Bits + top * pixels.Stride;
  for (int32_t y = top; y <= bottom;) {
    // Pieces starting here take the places of those that have ended.
    for (; next < count && sorted[next].Top == y; ++next) {
      if (!a || a->Bottom < y) {
        a = &sorted[next];
        xa = a->X;
      } else if (!b || b->Bottom < y) {
        b = &sorted[next];
        xb = b->X;
      } else {
        return false;
      }
    }
    if (!a || !b || a->Bottom < y || b->Bottom < y) return false;
    const int32_t last = std::min(a->Bottom, b->Bottom);
    for (; y <= last; ++y, row += pixels.Stride, xa += a->Delta, xb += b->Delta)
      FillBetween(row, xa, xb, pixels.Width, word);
  }
  return true;
}

}  // namespace

bool FastFillReaches(const std::array<platform::TPoint, 3>& corners) {
  return std::all_of(corners.begin(), corners.end(), [](const platform::TPoint& p) {
    return std::abs(p.X) <= kFastFillReach && std::abs(p.Y) <= kFastFillReach;
  });
}

namespace {

// The rows whose centres lie between the highest and the lowest corner,
// within the bitmap; false when there are none.
bool RowsToFill(const platform::TPixels& pixels, const std::array<platform::TPoint, 3>& corners,
                int32_t& top, int32_t& bottom) {
  assert(FastFillReaches(corners));
  const auto [minY, maxY] = std::minmax({corners[0].Y, corners[1].Y, corners[2].Y});
  top = std::max(0, minY);
  bottom = std::min(pixels.Height - 1, maxY - 1);
  return top <= bottom && pixels.Width > 0;
}

}  // namespace

void FastFillTriangle(const platform::TPixels& pixels,
                      const std::array<platform::TPoint, 3>& corners, uint32_t word) {
  int32_t top, bottom;
  if (!RowsToFill(pixels, corners, top, bottom)) return;
  TEdgePieces pieces(top, bottom, pixels.Width);
  for (int j = 0; j < 3; ++j) pieces.AddEdge(corners[j], corners[(j + 1) % 3]);
  if (!FillTwoAtATime(pixels, pieces, top, bottom, word))
    FillRowByRow(pixels, pieces, top, bottom, word);
}

void FastFillTriangleRowByRow(const platform::TPixels& pixels,
                              const std::array<platform::TPoint, 3>& corners, uint32_t word) {
  int32_t top, bottom;
  if (!RowsToFill(pixels, corners, top, bottom)) return;
  TEdgePieces pieces(top, bottom, pixels.Width);
  for (int j = 0; j < 3; ++j) pieces.AddEdge(corners[j], corners[(j + 1) % 3]);
  FillRowByRow(pixels, pieces, top, bottom, word);
}
