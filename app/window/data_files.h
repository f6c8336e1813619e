// TDataFiles: the grid's data files. File > Open…, Open recent, Save data
// as…, a file named on the command line and a file dropped on the window all
// come here.
//
// Opening reads the whole file first (ReadDataFile, detecting the decimal
// mark); only a file that reads without error replaces the grid's cells, as
// one step that Edit > Undo takes back. Saving writes the grid's rows with
// DataFileText, all or nothing (TSaveFileSet), and refuses a cell that would
// not read back, selecting it. Both put the file first in the recent files
// and report its name for the title bar. Errors are thrown with their message.
#pragma once

#include <QObject>
#include <QString>
#include <string>

class QMenu;
class QMimeData;
class QWidget;
class TStringGrid;
class TWindowSettings;

class TDataFiles : public QObject {
  Q_OBJECT
 public:
  TDataFiles(QWidget* window, TStringGrid* grid, TWindowSettings* settings, QMenu* recentMenu);

  void Open(const QString& path);
  void OpenWithDialog();
  void SaveAsWithDialog();
  void SaveAs(const QString& path);

  // The local data file carried by a drop, or an empty string.
  static QString DroppedFile(const QMimeData* data);

 signals:
  // The grid now holds the data of this file (name without its folder).
  void FileChanged(const QString& fileName);

 private:
  // The grid's data as a file's text; refuses a cell, selected, that
  // would not read back.
  std::string SavableText();
  void Remember(const QString& path);
  void RefreshRecentMenu();
  void FillRecentMenu();

  QWidget* window_;
  TStringGrid* grid_;
  TWindowSettings* settings_;
  QMenu* recentMenu_;
};
