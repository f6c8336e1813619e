/*
 * Puts text boxes on contour lines and cuts the lines open beneath them. Both steps measure a line
 * as running distance from its first point, so the gaps PlaceLabels returns fit CutGaps when it is
 * given the same points. PlaceLabels slides a window as wide as the label along each line and
 * takes the places whose stretch is straight and whose turned box is free. Each box taken blocks
 * the later ones, so the order of the lines decides which gets the room.
 */
#include "render/label_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr long double kDegreesPerRadian = 57.29577951308232087679815481410517033L;

// A line with the distance along it at each point; a ring ends at its start again.
struct TMeasuredLine {
  std::vector<TPixelPoint> points;
  std::vector<long double> along;

  explicit TMeasuredLine(const TLabelLine& line) : points(line.Points) {
    // The closing segment counts in the length, so labels and gaps may lie on it too.
    if (line.Closed && !points.empty()) points.push_back(points.front());
    long double distance = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      if (i > 0)
        distance += std::hypot(points[i].X - points[i - 1].X, points[i].Y - points[i - 1].Y);
      along.push_back(distance);
    }
  }
  long double Length() const { return along.empty() ? 0 : along.back(); }

  // The point at distance s along the line (0 <= s <= Length()).
  TPixelPoint At(long double s) const {
    // The first vertex beyond s, so s lies between i - 1 and i; at s = Length() there is none and
    // the last point is returned.
    const size_t i = std::upper_bound(along.begin(), along.end(), s) - along.begin();
    if (i == 0) return points.front();
    if (i >= points.size()) return points.back();
    const long double step = along[i] - along[i - 1];
    const long double t = step > 0 ? (s - along[i - 1]) / step : 0;
    return {points[i - 1].X + (points[i].X - points[i - 1].X) * t,
            points[i - 1].Y + (points[i].Y - points[i - 1].Y) * t};
  }

  // How far the points strictly between distances s0 and s1 stray from the chord a-b.
  long double Stray(long double s0, long double s1, TPixelPoint a, TPixelPoint b) const {
    // A point's distance from the chord is the cross product over the chord's length, so a and b
    // must differ; PlaceLabels tests the chord's length before it calls this.
    const long double dx = b.X - a.X, dy = b.Y - a.Y, chord = std::hypot(dx, dy);
    long double most = 0;
    // Only the points between the two distances: a walk along a long line stays linear.
    const size_t first = std::upper_bound(along.begin(), along.end(), s0) - along.begin();
    for (size_t i = first; i < points.size() && along[i] < s1; ++i)
      if (along[i] > s0)
        most =
            std::max(most, std::fabs((points[i].X - a.X) * dy - (points[i].Y - a.Y) * dx) / chord);
    return most;
  }
};

std::array<TPixelPoint, 4> TurnedBox(TPixelPoint centre, long double angle, long double halfWidth,
                                     long double halfHeight) {
  const long double c = std::cos(angle / kDegreesPerRadian);
  const long double s = std::sin(angle / kDegreesPerRadian);
  auto corner = [&](long double u, long double v) {
    return TPixelPoint{centre.X + u * c - v * s, centre.Y + u * s + v * c};
  };
  return {corner(-halfWidth, -halfHeight), corner(halfWidth, -halfHeight),
          corner(halfWidth, halfHeight), corner(-halfWidth, halfHeight)};
}

std::array<TPixelPoint, 4> RectBox(const TPixelRect& r) {
  return {TPixelPoint{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
}

bool Inside(const TPixelRect& r, const std::array<TPixelPoint, 4>& box) {
  for (const TPixelPoint& p : box)
    if (p.X < r.Left || p.X > r.Right || p.Y < r.Top || p.Y > r.Bottom) return false;
  return true;
}

}  // namespace

bool BoxesOverlap(const std::array<TPixelPoint, 4>& a, const std::array<TPixelPoint, 4>& b) {
  // Separating axes: the normals of both boxes' edges.
  for (const auto* box : {&a, &b})
    for (size_t i = 0; i < 4; ++i) {
      const TPixelPoint& p = (*box)[i];
      const TPixelPoint& q = (*box)[(i + 1) % 4];
      // The normal is not of unit length, which does not matter: both boxes are projected on the
      // same axis and compared there.
      const long double nx = q.Y - p.Y, ny = p.X - q.X;
      long double aLow = INFINITY, aHigh = -INFINITY, bLow = INFINITY, bHigh = -INFINITY;
      for (const TPixelPoint& r : a) {
        aLow = std::min(aLow, r.X * nx + r.Y * ny);
        aHigh = std::max(aHigh, r.X * nx + r.Y * ny);
      }
      for (const TPixelPoint& r : b) {
        bLow = std::min(bLow, r.X * nx + r.Y * ny);
        bHigh = std::max(bHigh, r.X * nx + r.Y * ny);
      }
      // One axis that parts the boxes is enough, as they are convex; <= counts boxes that just
      // touch as apart.
      if (aHigh <= bLow || bHigh <= aLow) return false;
    }
  return true;
}

std::vector<TPlacedLabel> PlaceLabels(const std::vector<TLabelLine>& lines,
                                      const TLabelRules& rules) {
  std::vector<TPlacedLabel> placed;
  std::vector<std::array<TPixelPoint, 4>> taken;
  for (const TPixelRect& r : rules.Forbidden) taken.push_back(RectBox(r));
  for (size_t l = 0; l < lines.size(); ++l) {
    const TLabelLine& line = lines[l];
    if (line.Points.size() < 2 || !(line.Width > 0) || !(line.Height > 0)) continue;
    const TMeasuredLine measured(line);
    const long double width = line.Width, length = measured.Length();
    const long double step = std::max(width / 4, 1.0L);
    for (long double s0 = std::max((std::min(length, rules.Spacing) - width) / 2, 0.0L);
         s0 + width <= length;) {
      const long double s1 = s0 + width;
      const TPixelPoint a = measured.At(s0), b = measured.At(s1);
      const long double dx = b.X - a.X, dy = b.Y - a.Y;
      const bool straight =
          std::hypot(dx, dy) >= 0.9L * width && measured.Stray(s0, s1, a, b) <= line.Height / 4;
      if (straight) {
        long double angle = std::atan2(dy, dx) * kDegreesPerRadian;
        // Half a turn about the same centre keeps the text from standing on its head: 135 becomes
        // -45, and -90 becomes 90.
        if (angle > 90) angle -= 180;
        if (angle <= -90) angle += 180;
        const TPixelPoint centre{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        const auto box =
            TurnedBox(centre, angle, width / 2 + rules.Margin, line.Height / 2 + rules.Margin);
        const bool free = Inside(rules.Picture, box) &&
                          std::none_of(taken.begin(), taken.end(),
                                       [&](const auto& other) { return BoxesOverlap(box, other); });
        if (free) {
          // The gap reaches past the text by the margin at both ends but stops at the line's own
          // ends.
          placed.push_back({static_cast<int32_t>(l), centre, angle, box,
                            std::max(s0 - rules.Margin, 0.0L),
                            std::min(s1 + rules.Margin, length)});
          taken.push_back(box);
          // Where the spacing is shorter than the label, the next try still starts a step beyond
          // this label's end.
          s0 += std::max(rules.Spacing, width + step);
          continue;
        }
      }
      s0 += step;
    }
  }
  return placed;
}

std::vector<std::vector<TPixelPoint>> CutGaps(const TLabelLine& line, TLineGaps gaps) {
  const TMeasuredLine measured(line);
  std::sort(gaps.begin(), gaps.end());
  std::vector<std::vector<TPixelPoint>> pieces;
  long double from = 0;
  auto addPiece = [&](long double s0, long double s1) {
    // Empty stretches give no piece, such as the one before a gap that starts at 0.
    if (!(s1 > s0)) return;
    std::vector<TPixelPoint> piece = {measured.At(s0)};
    const auto& along = measured.along;
    const size_t first = std::upper_bound(along.begin(), along.end(), s0) - along.begin();
    for (size_t i = first; i < measured.points.size() && along[i] < s1; ++i)
      piece.push_back(measured.points[i]);
    piece.push_back(measured.At(s1));
    pieces.push_back(std::move(piece));
  };
  for (const auto& [start, end] : gaps) {
    addPiece(from, start);
    // The larger end, so that a gap lying inside an earlier one does not bring back line already
    // cut.
    from = std::max(from, end);
  }
  addPiece(from, measured.Length());
  return pieces;
}
