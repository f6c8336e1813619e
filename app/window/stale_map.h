// TStaleMap: marks the map on screen as out of date once the grid or the
// chosen level rule has changed since the run that drew it.
//
// Every change to the grid's cells counts (typing, paste, Delete, Clear,
// rows inserted or deleted, undo); rows merely added empty at the bottom do
// not. A new level rule (Map ▸ Levels…) counts too; a new colour map does
// not, since the window recolours the map on screen. A run notes the
// versions as it starts reading; when the map it shows was drawn from older
// ones, the status bar says which in a permanent label and the plot box is
// dimmed. The dimming is the box's
// alone: exported and copied pictures are drawn from the map itself.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class QAbstractItemModel;
class QLabel;
class QStatusBar;
class TPaintBox;

inline const QString kStaleMapText =
    QStringLiteral("The map shows the data of the last Create (F5)");
inline const QString kStaleLevelsText =
    QStringLiteral("The map shows the levels of the last Create (F5)");
inline const QString kStaleDataAndLevelsText =
    QStringLiteral("The map shows the data and levels of the last Create (F5)");

// What a map was drawn from: the grid's version and the level rule's.
struct TMapVersion {
  uint64_t Grid = 0;
  uint64_t Levels = 0;
};

class TStaleMap : public QObject {
  Q_OBJECT
 public:
  TStaleMap(QAbstractItemModel* grid, TPaintBox* plot, QStatusBar* bar, QObject* parent);

  // The versions now, to be handed to Plotted when the run shows.
  TMapVersion Version() const { return version_; }
  // A map drawn from the grid and the level rule at version is on screen.
  void Plotted(TMapVersion version);
  // No map is on screen.
  void Cleared();
  // Another level rule was chosen.
  void LevelsChanged();
  bool IsStale() const { return StaleGrid() || StaleLevels(); }
  // A choice the next run reads has changed: the map is out of date as after an edit.
  void OptionsChanged() { GridChanged(); }
  QLabel* Label() const { return label_; }

 private:
  void GridChanged();
  void Update();
  bool StaleGrid() const { return hasMap_ && plotted_.Grid != version_.Grid; }
  bool StaleLevels() const { return hasMap_ && plotted_.Levels != version_.Levels; }

  TPaintBox* plot_;
  QLabel* label_;
  TMapVersion version_;
  TMapVersion plotted_;
  bool hasMap_ = false;
};
