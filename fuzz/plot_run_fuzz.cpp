// The whole plot run from fuzzed points, on both engines.
//
// The bytes are decoded into at most kMaxPoints points written as cell texts
// (small integers, repeats, collinear runs, huge and tiny magnitudes at any
// scale, texts such as "nan" or "inf") and a contour count text. Both
// engines must give the same run, bit for bit, or the same message. The run
// either ends with one of the program's messages or gives a contour map and
// pictures that keep these rules:
//  - every traced element has a non-negative area (counter-clockwise or flat),
//    up to the rounding of its interpolated corners (see TurnedOver);
//  - every element's node values lie between the levels of its band (within
//    the level tolerance);
//  - no pixel of the map is painted farther than a pixel from the
//    triangulated area.
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/plot/column_titles.h"
#include "app/plot/plot_driver.h"
#include "containers/lists.h"
#include "contours/level_tolerance.h"
#include "fuzz/fuzz_checks.h"
#include "platform/decimal_separator.h"
#include "render/draw_contours.h"
#include "render/picture_sizes.h"
#include "tests/support/same_bits.h"
#include "triangulation/wide_predicates.h"

namespace {

constexpr int32_t kMaxPoints = 32;
constexpr TColor kWhite = RGB(255, 255, 255);

// Reads the input byte by byte; past the end every byte is 0.
struct TBytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Next() { return at < size ? data[at++] : 0; }
  int Signed() { return static_cast<int8_t>(Next()); }
};

// Small counts: the reference engine's lists grow one item at a time, which
// under AddressSanitizer (every realloc copies) makes many levels slow.
const char* const kCounts[] = {"1", "2",  "3",   "5",   "9", "9",          "10",          "12",
                               "0", "-1", "abc", "9.9", "6", "2147483647", "-2147483648", "3e9"};
const char* const kOddTexts[] = {"nan",    "inf",       "-inf",
                                 "1e5000", "",          " 5 ",
                                 "1,5",    "4.9e-4951", "1.18973149535723176502e+4932",
                                 "-0",     "0x10",      "1e-4940",
                                 "7",      "."};
const TPlotSize kPlotSizes[] = {{40, 30}, {1, 1}, {64, 48}, {7, 50}};

// A number at scale 10^exponent: mantissa e exponent.
std::string Scaled(int mantissa, int exponent) {
  return std::to_string(mantissa) + "e" + std::to_string(exponent);
}

struct TPointTexts {
  std::string X, Y, Value;
};

std::vector<TPointTexts> DecodePoints(TBytes& bytes) {
  std::vector<TPointTexts> points;
  int xScale = 0, yScale = 0, valueScale = 0;
  auto add = [&](int x, int y, int value) {
    if (static_cast<int32_t>(points.size()) < kMaxPoints)
      points.push_back({Scaled(x, xScale), Scaled(y, yScale), Scaled(value, valueScale)});
  };
  while (bytes.More() && static_cast<int32_t>(points.size()) < kMaxPoints) {
    switch (bytes.Next() % 8) {
      case 0:  // a point of small integers
      case 1: {
        const int x = bytes.Signed(), y = bytes.Signed();
        add(x, y, bytes.Signed());
        break;
      }
      case 2:  // an earlier point again, with a new value
        if (!points.empty()) {
          TPointTexts point = points[bytes.Next() % points.size()];
          point.Value = Scaled(bytes.Signed(), valueScale);
          points.push_back(point);
        }
        break;
      case 3: {  // a collinear run
        const int x = bytes.Signed(), y = bytes.Signed(), dx = bytes.Signed() % 8,
                  dy = bytes.Signed() % 8;
        const int length = 2 + bytes.Next() % 8;
        for (int i = 0; i < length; ++i) add(x + i * dx, y + i * dy, bytes.Signed());
        break;
      }
      case 4: {  // a new scale, huge or tiny, for X, Y or the value
        const int exponent = (bytes.Next() % 2 ? 1 : -1) * (bytes.Next() * 20 + bytes.Next() % 20);
        int* scales[] = {&xScale, &yScale, &valueScale};
        *scales[bytes.Next() % 3] = exponent;
        break;
      }
      case 5:  // an odd text in one field
        if (!points.empty()) {
          TPointTexts& point = points[bytes.Next() % points.size()];
          std::string* fields[] = {&point.X, &point.Y, &point.Value};
          *fields[bytes.Next() % 3] = kOddTexts[bytes.Next() % std::size(kOddTexts)];
        }
        break;
      case 6:  // a point one step beside an earlier one
        if (!points.empty()) {
          TPointTexts point = points[bytes.Next() % points.size()];
          point.X += bytes.Next() % 2 ? "1" : "0";
          points.push_back(point);
        }
        break;
      default: {  // any digits at the current scale
        const int x = bytes.Next() * 256 + bytes.Next(), y = bytes.Next() * 256 + bytes.Next();
        add(x, y, bytes.Next() * 256 + bytes.Next());
      }
    }
  }
  return points;
}

TStringCells Grid(const std::vector<TPointTexts>& points) {
  TStringCells cells(kDataColumns, static_cast<int32_t>(points.size()) + 1, 0, 1);
  for (int32_t col = 0; col < kDataColumns; ++col) cells.SetCells(col, 0, kColumnTitles[col]);
  for (size_t i = 0; i < points.size(); ++i) {
    const int32_t row = static_cast<int32_t>(i) + 1;
    cells.SetCells(0, row, points[i].X);
    cells.SetCells(1, row, points[i].Y);
    cells.SetCells(2, row, points[i].Value);
  }
  return cells;
}

// Whether a traced element is turned over by more than the rounding of its
// corners. Cut points are interpolated in floating point, so the pieces of a
// needle triangle (one narrower than a unit in the last place of its
// coordinates) can come out turned over by a sliver of that width, as any
// floating-point tracing can; an element turned over by more than a few
// dozen units in the last place of its corners is a fault.
bool TurnedOver(const TNode (&nodes)[3]) {
  TFloatPoint corners[3];
  int largest = INT32_MIN;
  for (int j = 0; j < 3; ++j) {
    corners[j] = {nodes[j].X, nodes[j].Y};
    for (long double c : {nodes[j].X, nodes[j].Y}) {
      if (!std::isfinite(c)) return false;  // nothing to measure; drawing refuses such nodes
      if (c == 0) continue;
      int exponent = 0;
      std::frexp(c, &exponent);
      largest = std::max(largest, exponent);
    }
  }
  if (exact::wide::Orient2D(corners[0], corners[1], corners[2]) >= 0) return false;
  // Twice the area, with the largest coordinate scaled to about 1.
  for (TFloatPoint& p : corners) p = {std::ldexp(p.X, -largest), std::ldexp(p.Y, -largest)};
  const long double abx = corners[1].X - corners[0].X, aby = corners[1].Y - corners[0].Y;
  const long double acx = corners[2].X - corners[0].X, acy = corners[2].Y - corners[0].Y;
  const long double span =
      std::max({std::fabs(abx), std::fabs(aby), std::fabs(acx), std::fabs(acy)});
  return std::fabs(abx * acy - aby * acx) > 0x1p-58L * span;
}

void CheckAreas(const TContourMap& map) {
  for (size_t e = 0; e < map.Elements.size(); ++e) {
    const TNode nodes[3] = {map.Nodes[map.Elements[e][0]], map.Nodes[map.Elements[e][1]],
                            map.Nodes[map.Elements[e][2]]};
    fuzz::Check(!TurnedOver(nodes), "element " + std::to_string(e) + " is turned over");
  }
}

void CheckBands(const TContourMap& map) {
  TExtendedList values;
  for (long double v : map.Values) values.Add(v);
  const long double tolerance = LevelTolerance(values);
  const int32_t levels = map.LevelCount();
  for (size_t e = 0; e < map.Elements.size(); ++e) {
    const int32_t band = map.Bands[e];
    fuzz::Check(band >= 0 && band <= levels, "band out of range");
    for (int j = 0; j < 3; ++j) {
      const long double v = map.Values[map.Elements[e][j]];
      if (band > 0)
        fuzz::Check(
            v >= map.Levels[band - 1] - tolerance,
            "element " + std::to_string(e) + " reaches below its band " + std::to_string(band));
      if (band < levels)
        fuzz::Check(
            v <= map.Levels[band] + tolerance,
            "element " + std::to_string(e) + " reaches above its band " + std::to_string(band));
    }
  }
}

// Distance from p to the triangle abc (0 inside), in pixels.
double DistanceToTriangle(double px, double py, const platform::TPoint (&t)[3]) {
  auto cross = [](double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  };
  double signs[3];
  for (int k = 0; k < 3; ++k)
    signs[k] = cross(t[k].X, t[k].Y, t[(k + 1) % 3].X, t[(k + 1) % 3].Y, px, py);
  const bool inside = (signs[0] >= 0 && signs[1] >= 0 && signs[2] >= 0) ||
                      (signs[0] <= 0 && signs[1] <= 0 && signs[2] <= 0);
  if (inside) return 0;
  double best = 1e300;
  for (int k = 0; k < 3; ++k) {
    const double ax = t[k].X, ay = t[k].Y, bx = t[(k + 1) % 3].X, by = t[(k + 1) % 3].Y;
    const double dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
    const double s =
        length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(px - ax - s * dx, py - ay - s * dy));
  }
  return best;
}

void CheckPaintStaysInside(TPlotRun& run) {
  platform::TBitmap& bitmap = *run.PlotBitmap;
  std::vector<std::array<platform::TPoint, 3>> triangles;
  for (const std::array<int32_t, 3>& triangle : run.Triangles) {
    std::array<platform::TPoint, 3> t;
    for (int j = 0; j < 3; ++j) {
      const TNode node = run.Map->Nodes[triangle[j]];
      t[j] = PlotPixel(node.X, node.Y, bitmap.Width(), bitmap.Height(), run.MinX, run.MinY,
                       run.MaxX, run.MaxY);
    }
    triangles.push_back(t);
  }
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) == kWhite) continue;
      double nearest = 1e300;
      for (const auto& t : triangles) {
        const platform::TPoint corners[3] = {t[0], t[1], t[2]};
        nearest = std::min(nearest, DistanceToTriangle(x + 0.5, y + 0.5, corners));
      }
      fuzz::Check(nearest <= 1.0, "pixel " + std::to_string(x) + "," + std::to_string(y) +
                                      " painted outside the triangulated area");
    }
}

// Same 80 bits (so 0 and -0 differ, and a NaN would equal itself).
using test_support::SameBits;

bool SameNodes(const std::vector<TNode>& a, const std::vector<TNode>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i].X, b[i].X) || !SameBits(a[i].Y, b[i].Y) || !SameBits(a[i].Z, b[i].Z))
      return false;
  return true;
}

bool SameFloats(const std::vector<long double>& a, const std::vector<long double>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameBits);
}

bool SamePictures(const QImage& a, const QImage& b) { return a == b; }

void CheckSameRun(TPlotRun& fast, TPlotRun& reference) {
  const TContourMap& f = *fast.Map;
  const TContourMap& r = *reference.Map;
  fuzz::Check(SameBits(fast.MinX, reference.MinX) && SameBits(fast.MinY, reference.MinY) &&
                  SameBits(fast.MaxX, reference.MaxX) && SameBits(fast.MaxY, reference.MaxY),
              "engines differ: extents");
  fuzz::Check(fast.Triangles == reference.Triangles, "engines differ: triangles");
  fuzz::Check(SameNodes(f.Nodes, r.Nodes), "engines differ: nodes");
  fuzz::Check(SameFloats(f.Values, r.Values), "engines differ: values");
  fuzz::Check(f.Elements == r.Elements, "engines differ: elements");
  fuzz::Check(f.Bands == r.Bands, "engines differ: bands");
  fuzz::Check(f.DrawOrder == r.DrawOrder, "engines differ: draw order");
  fuzz::Check(SameFloats(f.Levels, r.Levels), "engines differ: levels");
  fuzz::Check(f.Colors == r.Colors, "engines differ: colours");
  fuzz::Check(SamePictures(fast.PlotBitmap->Image(), reference.PlotBitmap->Image()),
              "engines differ: map");
  fuzz::Check(SamePictures(fast.KeyBitmap->Image(), reference.KeyBitmap->Image()),
              "engines differ: key");
}

// The run on one engine, or its message.
struct TOutcome {
  TPlotRun Run;
  std::string Message;  // empty: the run finished
};

TOutcome Run(const TStringCells& grid, const std::string& count, TPlotSize plotSize,
             TEngine engine) {
  TOutcome outcome;
  try {
    outcome.Run = PlotContours(grid, count, plotSize, {kKeyWidth, kKeyHeight}, engine);
  } catch (const std::exception& error) {
    outcome.Message = error.what();
    fuzz::Check(fuzz::IsRunMessage(outcome.Message), "message: " + outcome.Message);
    fuzz::Check(!outcome.Message.empty(), "empty message");
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  platform::SetDecimalSeparator('.');
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBytes bytes{data, size};
  const std::string count = kCounts[bytes.Next() % std::size(kCounts)];
  const TPlotSize plotSize = kPlotSizes[bytes.Next() % std::size(kPlotSizes)];
  const TStringCells grid = Grid(DecodePoints(bytes));
  TOutcome fast = Run(grid, count, plotSize, TEngine::Fast);
  TOutcome reference = Run(grid, count, plotSize, TEngine::Reference);
  fuzz::Check(fast.Message == reference.Message,
              "engines differ: fast '" + fast.Message + "', reference '" + reference.Message + "'");
  if (!fast.Message.empty()) return 0;
  CheckSameRun(fast.Run, reference.Run);
  CheckAreas(*fast.Run.Map);
  CheckBands(*fast.Run.Map);
  CheckPaintStaysInside(fast.Run);
  return 0;
}
