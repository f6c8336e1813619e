// TMapChoice: how the user asked the window to draw the map, as the Map menu
// and the Levels dialog hold it and the settings remember it.
//
// The level rule is kept as the texts the user typed (TLevelTexts), so the
// Levels dialog reopens with them and the settings store them as written;
// LevelRuleOf reads them with the level parsers, whose messages name the
// bad text. Even levels take their count from the window's count box, a
// range its count too. A default choice is the classic map.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "app/plot/plot_driver.h"
#include "contours/level_choice.h"
#include "render/colormaps.h"
#include "render/map_style.h"

struct TLevelTexts {
  TLevelRuleKind Kind = TLevelRuleKind::Even;
  int32_t NiceCount = 9;  // Nice: about this many levels
  QString Step;           // Interval
  QString Base = "0";     // Interval; empty reads as 0
  QString List;           // List: "v1, v2, ..."
  QString Range;          // Range: "MIN:MAX"
};

// Names of the rules as the settings write them, in the enum's order.
inline constexpr std::array<std::string_view, 5> kLevelKindNames = {"even", "nice", "interval",
                                                                    "list", "range"};
static_assert(kLevelKindNames.size() == static_cast<size_t>(TLevelRuleKind::Range) + 1,
              "a name for every level rule, in the enum's order");

struct TMapChoice {
  TLevelTexts Levels;
  TColormap Colormap = TColormap::Classic;
  bool Reverse = false;
  bool EqualScale = false;
  bool Axes = false;
  QString Title;  // above the map; empty: none
  QString Units;  // the key's title; empty: none
};

// The rule the texts give; throws ELevelRuleError with the parser's message.
TLevelRule LevelRuleOf(const TLevelTexts& texts);

// Whether two rules place the same levels on any data: a change between
// them needs no new map.
bool SameLevels(const TLevelRule& a, const TLevelRule& b);

// The run's bands; the level texts must read (LevelRuleOf).
TBandChoice BandsOf(const TMapChoice& choice);

// The picture options the choice sets; the rest stay classic.
TMapStyle StyleOf(const TMapChoice& choice);
