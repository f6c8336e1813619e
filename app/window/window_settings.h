// What the window remembers from one run of the program to the next: its
// size and position, the folder of the last data file, and the data files
// opened or saved last (most recent first, at most kMaxRecentFiles), and
// the columns chosen for each wide data file, and how the map is drawn (the
// Map menu's choices, the level rule as typed, the layers over the bands).
//
// Kept with QSettings under "contourplot"; without saved settings the window
// opens at its first-start position and size and draws the classic map. A
// saved level rule whose texts no longer read, or an unknown colour map,
// gives the classic levels or colours.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "app/window/map_choice.h"
#include "render/map_style.h"

class QSettings;
class QWidget;

class TWindowSettings {
 public:
  static constexpr int kMaxRecentFiles = 6;

  TWindowSettings();
  ~TWindowSettings();

  // Returns false when nothing was saved; the window keeps its geometry then.
  bool RestoreGeometry(QWidget* window) const;
  void SaveGeometry(const QWidget* window);

  QString LastFolder() const;
  QStringList RecentFiles() const;
  // Puts path first in the recent files and takes its folder as the last one.
  void AddRecentFile(const QString& path);
  void RemoveRecentFile(const QString& path);
  // The columns chosen for the data file at path (import_dialog.h); empty when none.
  QStringList Columns(const QString& path) const;
  void SetColumns(const QString& path, const QStringList& columns);
  TMapChoice MapChoice() const;
  void SetMapChoice(const TMapChoice& choice);
  // The layer fields of style as saved (the others kept); none saved: all off.
  void RestoreLayers(TMapStyle& style) const;
  void SaveLayers(const TMapStyle& style);

 private:
  std::unique_ptr<QSettings> store_;
};
