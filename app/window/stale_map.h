// TStaleMap: marks the map on screen as out of date once the grid has
// changed since the run that drew it.
//
// Every change to the grid's cells counts (typing, paste, Delete, Clear,
// rows inserted or deleted, undo); rows merely added empty at the bottom do
// not. A run notes the grid's version as it starts reading; when the map it
// shows was drawn from an older version, the status bar says so in a
// permanent label and the plot box is dimmed. The dimming is the box's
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

class TStaleMap : public QObject {
  Q_OBJECT
 public:
  TStaleMap(QAbstractItemModel* grid, TPaintBox* plot, QStatusBar* bar, QObject* parent);

  // The grid's version now, to be handed to Plotted when the run shows.
  uint64_t Version() const { return version_; }
  // A map drawn from the grid at version is on screen.
  void Plotted(uint64_t version);
  // No map is on screen.
  void Cleared();
  // A choice the next run reads has changed: the map is out of date as after an edit.
  void OptionsChanged() { GridChanged(); }
  bool IsStale() const { return hasMap_ && plotted_ != version_; }
  QLabel* Label() const { return label_; }

 private:
  void GridChanged();
  void Update();

  TPaintBox* plot_;
  QLabel* label_;
  uint64_t version_ = 0;
  uint64_t plotted_ = 0;
  bool hasMap_ = false;
};
