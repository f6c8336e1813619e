// LayOutMapScene: where the parts of a map picture go, for every device.
//
// The window, the command line and the exports compose a picture here, so a
// map looks the same wherever it is drawn. The caller gives the map's box
// (the plot's size at 96 dots per inch: --size, the window's plot box); the
// scene's Picture is the whole picture and grows beside the box for a key.
//   - A classic style (ClassicLayout) gives the classic scene, pixel for
//     pixel: the map filling its box at the top left, the fixed 111 x 271
//     key one pixel in from the top and from the map's right edge.
//   - Any other style scales everything by Dpi / 96 and lays out inside the
//     box: the title on top, the axes' margins, and in what is left the map
//     (stretched, or at true scale centred with blank margins); the readable
//     key takes a column right of the box, its bar as high as the map.
// The key alone (TSceneParts::Key) is always the fixed key; LayOutKeyScene
// fits the readable key into a given box instead (the window's key box).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "contours/contour_map.h"
#include "render/equal_scale.h"
#include "render/map_scene.h"
#include "render/map_style.h"

// The data's column titles: the axes' titles unless the style names others.
struct TAxisTitles {
  std::string X = "X";
  std::string Y = "Y";
};

enum class TSceneParts { Map, Key, MapAndKey };

// Whether style leaves every option of the publishable picture (aspect,
// axes, axis titles, units, title, resolution) as the classic picture has it.
bool ClassicLayout(const TMapStyle& style);

// The scene of map over extent in style, in a box of boxWidth x boxHeight
// pixels at 96 dpi (each at least 1), with the parts asked for.
TMapScene LayOutMapScene(std::shared_ptr<const TContourMap> map, const TDataExtent& extent,
                         const TMapStyle& style, const TAxisTitles& titles, int32_t boxWidth,
                         int32_t boxHeight, TSceneParts parts = TSceneParts::MapAndKey);

// The key of map in style alone, in a box of boxWidth x boxHeight pixels at
// 96 dpi: a classic style gives the fixed key; any other the readable key,
// scaled by Dpi / 96 like the map, its bar down the box's left, its units
// above and every text cut to fit inside the box.
TMapScene LayOutKeyScene(std::shared_ptr<const TContourMap> map, const TMapStyle& style,
                         int32_t boxWidth, int32_t boxHeight);
