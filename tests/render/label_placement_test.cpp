/*
 * Places labels on lines made by hand or from a fixed seed and checks where they land, then cuts
 * the gaps they need out of a line. Straight and Circle build the lines and Rules the picture and
 * spacing, which a test may narrow before calling PlaceLabels. The last test hands the placed
 * labels' GapStart and GapEnd to CutGaps, so both functions must measure positions along the line
 * in the same way.
 */
#include "render/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Spaces the points evenly with both ends included, so points must be at least 2: with 1 the
// division by points - 1 is 0 / 0. For 11 points from x 0 to 500 the step is 50.
TLabelLine Straight(TPixelPoint from, TPixelPoint to, int32_t points = 2) {
  TLabelLine line;
  for (int32_t i = 0; i < points; ++i) {
    const long double t = static_cast<long double>(i) / (points - 1);
    line.Points.push_back({from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t});
  }
  line.Width = 40;
  line.Height = 12;
  return line;
}

// The points stop one step short of a full turn and the first is not repeated; Closed says that
// the last point joins the first.
TLabelLine Circle(TPixelPoint centre, long double radius, int32_t points) {
  TLabelLine line;
  for (int32_t i = 0; i < points; ++i)
    line.Points.push_back({centre.X + radius * std::cos(2 * kPi * i / points),
                           centre.Y + radius * std::sin(2 * kPi * i / points)});
  line.Closed = true;
  line.Width = 40;
  line.Height = 12;
  return line;
}

TLabelRules Rules() {
  TLabelRules rules;
  rules.Picture = {0, 0, 600, 400};
  rules.Spacing = 150;
  return rules;
}

TEST(LabelPlacement, BoxesNeverOverlapAndTextIsNeverUpsideDown) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> coordinate(0, 600);
  std::vector<TLabelLine> lines;
  // Wavy lines across each other in every direction, rings, and crossings.
  for (int32_t i = 0; i < 40; ++i) {
    TLabelLine line;
    const long double x0 = coordinate(random), y0 = coordinate(random) * 2 / 3;
    const long double heading = coordinate(random) / 600 * 2 * kPi;
    for (int32_t k = 0; k < 60; ++k)
      line.Points.push_back({x0 + k * 8 * std::cos(heading) + 10 * std::sin(k / 6.0L),
                             y0 + k * 8 * std::sin(heading) + 10 * std::cos(k / 5.0L)});
    line.Width = 30 + i % 4 * 10;
    line.Height = 12;
    lines.push_back(line);
  }
  for (int32_t i = 0; i < 10; ++i)
    lines.push_back(Circle({coordinate(random), coordinate(random) * 2 / 3}, 30 + 10 * i, 90));
  TLabelRules rules = Rules();
  rules.Forbidden = {{500, 0, 600, 400}, {0, 0, 600, 20}};  // a key and a title
  const std::vector<TPlacedLabel> placed = PlaceLabels(lines, rules);
  ASSERT_GT(placed.size(), 20u);
  for (size_t i = 0; i < placed.size(); ++i) {
    // The range is open at -90 and closed at 90, so a vertical label has one angle, 90, and not
    // two.
    EXPECT_GT(placed[i].Angle, -90.0L);
    EXPECT_LE(placed[i].Angle, 90.0L);
    for (const TPixelPoint& p : placed[i].Box) {
      EXPECT_TRUE(p.X >= 0 && p.X <= 500 && p.Y >= 20 && p.Y <= 400) << p.X << ", " << p.Y;
    }
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(BoxesOverlap(placed[i].Box, placed[j].Box)) << i << " " << j;
  }
}

struct DirectionCase {
  long double dx, dy, angle;
};

TEST(LabelPlacement, TurnsWithTheLineReadingRightwards) {
  // Opposite directions share an angle, since text must not read backwards. Y grows downwards, so
  // {1, -1} rises to the right and turns by -45.
  const DirectionCase cases[] = {{1, 0, 0},  {-1, 0, 0},   {0, 1, 90},   {0, -1, 90},
                                 {1, 1, 45}, {-1, -1, 45}, {1, -1, -45}, {-1, 1, -45}};
  for (const DirectionCase& c : cases) {
    const TPixelPoint centre{300, 200};
    const TLabelLine line = Straight({centre.X - 100 * c.dx, centre.Y - 100 * c.dy},
                                     {centre.X + 100 * c.dx, centre.Y + 100 * c.dy});
    const std::vector<TPlacedLabel> placed = PlaceLabels({line}, Rules());
    ASSERT_FALSE(placed.empty()) << c.dx << ", " << c.dy;
    EXPECT_NEAR(static_cast<double>(placed[0].Angle), static_cast<double>(c.angle), 1e-9)
        << c.dx << ", " << c.dy;
  }
}

TEST(LabelPlacement, ShortOrCurvedLinesGetNoLabel) {
  // Shorter than the label.
  EXPECT_TRUE(PlaceLabels({Straight({100, 100}, {139, 100})}, Rules()).empty());
  // A ring too tight for the label to lie along it.
  EXPECT_TRUE(PlaceLabels({Circle({200, 200}, 12, 40)}, Rules()).empty());
  // A zigzag whose teeth stray more than a quarter of the label's height.
  TLabelLine zigzag;
  // Odd points lie at 200 and even ones at 208, so the teeth are 8 high where a quarter of the
  // height 12 is 3.
  for (int32_t k = 0; k < 60; ++k)
    zigzag.Points.push_back({100.0L + 8 * k, k % 2 ? 200.0L : 208.0L});
  zigzag.Width = 40;
  zigzag.Height = 12;
  EXPECT_TRUE(PlaceLabels({zigzag}, Rules()).empty());
  // The same teeth half as high are straight enough.
  for (TPixelPoint& p : zigzag.Points) p.Y = p.Y == 208 ? 202 : 200;
  EXPECT_FALSE(PlaceLabels({zigzag}, Rules()).empty());
  // A ring wide enough takes labels.
  EXPECT_FALSE(PlaceLabels({Circle({200, 200}, 100, 90)}, Rules()).empty());
}

TEST(LabelPlacement, KeepsOutOfForbiddenRectanglesAndThePicture) {
  TLabelRules rules = Rules();
  rules.Forbidden = {{0, 0, 600, 400}};
  EXPECT_TRUE(PlaceLabels({Straight({100, 100}, {500, 100})}, rules).empty());
  rules.Forbidden = {};
  // The box reaches half its height of 12 below the line, to 106, past the picture's edge at 104.
  rules.Picture = {0, 0, 600, 104};  // too low for the box's lower half
  EXPECT_TRUE(PlaceLabels({Straight({100, 100}, {500, 100})}, rules).empty());
}

TEST(LabelPlacement, TheGapIsTheStretchUnderTheLabel) {
  // The line starts at x 0 and runs along x, so a distance along it equals an x, and the gaps can
  // be compared with Centre.X.
  const TLabelLine line = Straight({0, 100}, {500, 100}, 11);
  TLabelRules rules = Rules();
  rules.Margin = 2;
  const std::vector<TPlacedLabel> placed = PlaceLabels({line}, rules);
  ASSERT_EQ(placed.size(), 3u);  // every 150 pixels, the first centred on the first 150
  std::vector<std::pair<long double, long double>> gaps;
  for (const TPlacedLabel& label : placed) {
    EXPECT_EQ(label.Angle, 0.0L);
    // The width 40 plus the margin 2 at both ends.
    EXPECT_NEAR(static_cast<double>(label.GapEnd - label.GapStart), 44.0, 1e-9);
    EXPECT_NEAR(static_cast<double>((label.GapStart + label.GapEnd) / 2),
                static_cast<double>(label.Centre.X), 1e-9);
    gaps.push_back({label.GapStart, label.GapEnd});
  }
  EXPECT_NEAR(static_cast<double>(placed[0].Centre.X), 75.0, 1e-9);
  const auto pieces = CutGaps(line, gaps);
  ASSERT_EQ(pieces.size(), 4u);
  long double drawn = 0;
  for (const auto& piece : pieces)
    for (size_t i = 1; i < piece.size(); ++i) {
      drawn += piece[i].X - piece[i - 1].X;
      // A segment enters a gap if it ends after the gap's start and begins before its end; the
      // 1e-9 lets a piece end right at the edge.
      for (const TPlacedLabel& label : placed)
        EXPECT_FALSE(piece[i].X > label.GapStart + 1e-9L && piece[i - 1].X < label.GapEnd - 1e-9L);
    }
  EXPECT_NEAR(static_cast<double>(drawn), 500.0 - 3 * 44.0, 1e-9);
}

}  // namespace
