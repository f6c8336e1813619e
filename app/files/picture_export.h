// Pictures of a plotted map for files and the clipboard.
//
// A picture holds the map, its key, or the map with its key beside it as the
// window shows them: the map at the top left, the key one pixel in from the
// top and from the map's right edge, as inside its bevel, on white; the key
// keeps its 111 x 271 pixels and the map takes the size asked for.
//   PNG  the window's pixels: the map and the key drawn exactly as on screen.
//   SVG  vectors: one filled polygon per triangle of the map, in draw order,
//   PDF  the key's boxes as rectangles and its labels as text. The triangles
//        keep their unrounded corners; each is also outlined, half a pixel
//        wide, in its own colour, so that viewers that smooth edges show no
//        hairline seams between neighbours. One unit is one pixel at 96 dpi.
// Every format is drawn from the run's contour map and extents, so a picture
// of any size needs no new triangulation, and by the one map renderer
// (map_renderer.h), laid out by LayOutMapScene (map_layout.h): this file only
// picks the device. A source's style may ask for the publishable picture
// (axes, titles, true scale, the readable key); at a print resolution
// (TMapStyle::Dpi) a PNG has Dpi / 96 times the pixels and records the
// resolution, and SVG and PDF keep the physical size of the 96-dpi picture.
// The key alone is always the fixed key.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <memory>
#include <stdexcept>
#include <string>

#include "contours/contour_map.h"
#include "render/map_layout.h"
#include "render/map_overlay.h"
#include "render/map_style.h"
#include "render/picture_sizes.h"

enum class TPictureFormat { Png, Svg, Pdf };
enum class TPictureParts { Map, Key, MapAndKey };

// A path whose extension names no picture format.
class EPictureFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a picture is drawn from. It shares the map, which so stays whole
// while the picture is drawn, even when drawing lets the window handle
// events and a new run replaces the window's map meanwhile.
struct TPictureSource {
  std::shared_ptr<const TContourMap> Map;
  long double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;  // the map's extents
  QSize MapSize;                                       // pixels at 96 dpi
  TMapStyle Style{};                                   // default: the classic picture
  TAxisTitles Titles{};                                // the data's column titles
  // What the layers over the bands draw from (none: they draw nothing).
  std::shared_ptr<const TMapOverlay> Overlay = nullptr;
};

inline constexpr int kPictureKeyWidth = kKeyWidth;
inline constexpr int kPictureKeyHeight = kKeyHeight;

// From the extension of path, in any letter case: .png, .svg, .pdf.
TPictureFormat PictureFormatOf(const std::string& path);

// In device pixels: at a print resolution, scaled by Dpi / 96.
QSize PictureSize(const TPictureSource& source, TPictureParts parts);

// The picture as pixels (the PNG's and the clipboard's).
QImage PictureImage(const TPictureSource& source, TPictureParts parts);

// The key for a screen of devicePixelRatio, at its pixels and carrying the
// ratio. A classic style gives the fixed key: at 1 the window's key bitmap
// (PictureImage's), above 1 its vectors scaled up, so that its labels and
// boxes stay sharp. Any other style gives the readable key fitted to the
// key's box (LayOutKeyScene), laid out at the screen's resolution.
QImage KeyImageForScreen(const TPictureSource& source, qreal devicePixelRatio);

// Writes the picture in format to device; false when the device fails.
bool WritePicture(QIODevice& device, const TPictureSource& source, TPictureParts parts,
                  TPictureFormat format);
