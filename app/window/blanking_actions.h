// TBlankingActions: the Map menu's blanking items (blanking_choice.h).
//
//   Map > Blank long triangles…   a longest edge; empty or 0 turns it off
//   Map > Boundary…               a boundary file (boundary_file.h)
//   Map > Clear boundary          the whole map again
//   Map > Fill the convex hull    checkable
//
// The choice is remembered with QSettings in the window's store and applies
// at the next Create: each change says so by Changed(), which the window
// turns into a stale map, as a data edit does. A boundary file is read and
// checked when chosen (and again at the next start); a bad one is refused
// with its message and the choice stays as it was.
#pragma once

#include <QObject>
#include <QString>

#include "app/plot/blanking_choice.h"

class QAction;
class QMenu;
class QSettings;
class QWidget;

class TBlankingActions : public QObject {
  Q_OBJECT
 public:
  TBlankingActions(QMenu* mapMenu, QWidget* window);
  ~TBlankingActions() override;

  // What the next run leaves blank.
  const TBlanking& Blanking() const { return blanking_; }
  QString BoundaryPath() const { return boundaryPath_; }

  // The dialogs' work, without the dialogs: false (with the message in
  // *error) when the text or the file is refused.
  bool SetLongestEdge(const QString& text, QString* error);
  bool SetBoundaryFile(const QString& path, QString* error);
  void ClearBoundary();
  void SetFillHull(bool fill);

  QAction* BlankLong = nullptr;
  QAction* Boundary = nullptr;
  QAction* ClearBoundaryAction = nullptr;
  QAction* FillHull = nullptr;

 signals:
  void Changed();

 private:
  void AskLongestEdge();
  void AskBoundary();
  void Restore();
  void ShowChoice();

  QWidget* window_;
  QSettings* store_;
  TBlanking blanking_;
  QString boundaryPath_;
};
