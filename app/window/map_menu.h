// TMapMenu: the Map menu's drawing options and the choice they make.
//
//   Equal scale   one unit of X and of Y the same length     (checkable)
//   Axes          a frame with ticks and labels               (checkable)
//   Colours ▸     Classic, Viridis, Cividis, Magma, Terrain, Grey, RdBu
//                 (one of them), Reverse (checkable)
//   Levels…       the level rule (levels_dialog.h)
//   Title…        a title above the map
//   Units…        the key's title
// Every change is remembered in the settings at once and announced: a new
// colour map or its reversal recolours the map on screen, a new level rule
// is traced by the next Create, the others change the picture's layout.
// The choice starts as the settings left it; a first start is classic.
// The dialogs open window-modal without blocking (QDialog::open).
#pragma once

#include <QObject>
#include <array>

#include "app/window/map_choice.h"

class QAction;
class QMenu;
class QWidget;
class TWindowSettings;

class TMapMenu : public QObject {
  Q_OBJECT
 public:
  // Fills menu; window is the dialogs' parent.
  TMapMenu(QMenu* menu, TWindowSettings& settings, QWidget* window);

  const TMapChoice& Choice() const { return choice_; }
  // The bands the next run traces.
  TBandChoice Bands() const { return BandsOf(choice_); }

  QAction* EqualScale;
  QAction* Axes;
  QMenu* ColoursMenu;
  std::array<QAction*, kColormapNames.size()> Colours;  // in the enum's order
  QAction* Reverse;
  QAction* Levels;
  QAction* Title;
  QAction* Units;

 signals:
  void ColoursChanged();
  void LevelsChanged();
  void StyleChanged();

 private:
  // Shows the choice in the actions' checks.
  void ShowChoice();
  // Remembers choice_, after a change of a kind that signal announces.
  void Changed(void (TMapMenu::*signal)());
  void OpenLevelsDialog();
  // A one-line text for the picture, asked for in a dialog.
  void AskText(const QString& title, const QString& label, QString TMapChoice::*field);

  TWindowSettings& settings_;
  QWidget* window_;
  TMapChoice choice_;
};
