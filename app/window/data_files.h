// TDataFiles: the grid's data files. File > Open…, Open recent, Save data
// as…, a file named on the command line and a file dropped on the window all
// come here.
//
// Opening reads the whole file first (ReadDataFile, detecting the decimal
// mark) as a run of the status bar's (run_status.h): the reading reports its
// progress and lets the window handle events as it goes, and Cancel (Esc)
// abandons it. Only a file that reads to its end without error replaces the
// grid's cells and the grid's source name (the title bar's file name), as
// one step that Edit > Undo takes back; a cancelled or failed reading leaves
// the grid as it was. Saving writes the grid's rows with DataFileText, all or
// nothing (TSaveFileSet), refuses a cell that would not read back, selecting
// it, and names the saved file as the grid's source. Both put the file first
// in the recent files. Errors are thrown with their message.
#pragma once

#include <QObject>
#include <QString>
#include <string>

class QMenu;
class QMimeData;
class QWidget;
class TRunStatus;
class TStringGrid;
class TWindowSettings;

class TDataFiles : public QObject {
  Q_OBJECT
 public:
  TDataFiles(QWidget* window, TStringGrid* grid, TRunStatus* status, TWindowSettings* settings,
             QMenu* recentMenu);

  void Open(const QString& path);
  void OpenWithDialog();
  void SaveAsWithDialog();
  void SaveAs(const QString& path);

  // The local data file carried by a drop, or an empty string.
  static QString DroppedFile(const QMimeData* data);

 private:
  // The grid's data as a file's text; refuses a cell, selected, that
  // would not read back.
  std::string SavableText();
  void Remember(const QString& path);
  void RefreshRecentMenu();
  void FillRecentMenu();

  QWidget* window_;
  TStringGrid* grid_;
  TRunStatus* status_;
  TWindowSettings* settings_;
  QMenu* recentMenu_;
};
