// The whole plot run from fuzzed points.
//
// The bytes are decoded into at most kMaxPoints points written as cell texts
// (small integers, repeats, collinear runs, huge and tiny magnitudes at any
// scale, texts such as "nan" or "inf") and a contour count text. The run
// either ends with one of the program's messages or gives a contour set and
// pictures that keep these rules:
//  - every traced element has a non-negative area (counter-clockwise or flat);
//  - every element's node values lie between the levels of its band (within
//    the level tolerance);
//  - no pixel of the map is painted farther than a pixel from the
//    triangulated area.
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/plot/plot_driver.h"
#include "contours/level_tolerance.h"
#include "fuzz/fuzz_checks.h"
#include "platform/decimal_separator.h"
#include "render/draw_contours.h"
#include "triangulation/exact_predicates.h"

namespace {

constexpr int32_t kMaxPoints = 48;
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

const char* const kCounts[] = {"1", "2", "3", "5", "9", "9", "10", "17", "0", "-1", "abc", "9.9",
                               "40", "2147483647", "-2147483648", "3e9"};
const char* const kOddTexts[] = {"nan", "inf", "-inf", "1e5000", "", " 5 ", "1,5", "4.9e-4951",
                                 "1.18973149535723176502e+4932", "-0", "0x10", "1e-4940", "7", "."};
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
        const int x = bytes.Signed(), y = bytes.Signed(), dx = bytes.Signed() % 8, dy = bytes.Signed() % 8;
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
  TStringCells cells(3, static_cast<int32_t>(points.size()) + 1, 0, 1);
  cells.SetCells(0, 0, "X");
  cells.SetCells(1, 0, "Y");
  cells.SetCells(2, 0, "Value");
  for (size_t i = 0; i < points.size(); ++i) {
    const int32_t row = static_cast<int32_t>(i) + 1;
    cells.SetCells(0, row, points[i].X);
    cells.SetCells(1, row, points[i].Y);
    cells.SetCells(2, row, points[i].Value);
  }
  return cells;
}

// The orientation of an element, exact where the predicate's range allows:
// the corners are scaled by one power of two so that the largest coordinate
// is about 1. Returns 0 for undecidable spreads.
int Orientation(const TMesh& mesh, int32_t element) {
  TFloatPoint corners[3];
  int largest = INT32_MIN;
  for (int j = 0; j < 3; ++j) {
    const TNode node = mesh.GetNode(mesh.ElementNode(element, j));
    corners[j] = {node.X, node.Y};
    for (long double c : {node.X, node.Y}) {
      if (c == 0) continue;
      int exponent = 0;
      std::frexp(c, &exponent);
      largest = std::max(largest, exponent);
    }
  }
  if (largest == INT32_MIN) return 0;
  for (TFloatPoint& p : corners) {
    p.X = std::ldexp(p.X, -largest);
    p.Y = std::ldexp(p.Y, -largest);
    for (long double c : {p.X, p.Y})
      if (c != 0 && std::fabs(c) < 1.0E-1000L) return 0;
  }
  return exact::Orient2D(corners[0], corners[1], corners[2]);
}

void CheckAreas(const TContours& contours) {
  for (int32_t e = 0; e < contours.Mesh->ElementCount(); ++e)
    fuzz::Check(Orientation(*contours.Mesh, e) >= 0, "element " + std::to_string(e) + " is turned over");
}

void CheckBands(const TContours& contours) {
  const long double tolerance = LevelTolerance(*contours.Values);
  const int32_t levels = contours.LevelCount();
  for (int32_t e = 0; e < contours.Mesh->ElementCount(); ++e) {
    const int32_t band = contours.Bands->Items(e);
    fuzz::Check(band >= 0 && band <= levels, "band out of range");
    for (int j = 0; j < 3; ++j) {
      const long double v = contours.Values->Items(contours.Mesh->ElementNode(e, j));
      if (band > 0)
        fuzz::Check(v >= contours.Levels->Items(band - 1) - tolerance,
                    "element " + std::to_string(e) + " reaches below its band " + std::to_string(band));
      if (band < levels)
        fuzz::Check(v <= contours.Levels->Items(band) + tolerance,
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
    const double s = length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(px - ax - s * dx, py - ay - s * dy));
  }
  return best;
}

void CheckPaintStaysInside(TPlotRun& run) {
  const TMesh& mesh = *run.Mesh;
  platform::TBitmap& bitmap = *run.PlotBitmap;
  std::vector<std::array<platform::TPoint, 3>> triangles;
  for (int32_t e = 0; e < mesh.ElementCount(); ++e) {
    std::array<platform::TPoint, 3> t;
    for (int j = 0; j < 3; ++j) {
      const TNode node = mesh.GetNode(mesh.ElementNode(e, j));
      t[j] = PlotPixel(node.X, node.Y, bitmap.Width(), bitmap.Height(), mesh.MinX, mesh.MinY, mesh.MaxX,
                       mesh.MaxY);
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
  TPlotRun run;
  try {
    run = PlotContours(grid, count, plotSize, {111, 271}, true);
  } catch (const std::exception& error) {
    fuzz::Check(fuzz::IsRunMessage(error.what()), std::string("message: ") + error.what());
    return 0;
  }
  CheckAreas(*run.Contours);
  CheckBands(*run.Contours);
  CheckPaintStaysInside(run);
  return 0;
}
