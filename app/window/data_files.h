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
//
// A GIS file (gis_points.h: a point layer, by its ending) is read as the
// text of its points, its first point layer and value by default; its CRS
// is kept for File ▸ Export contours.
//
// A file with more than three fields per line asks for its columns
// (import_dialog.h), remembered per file; a file with bad lines refuses to
// open with an offer to open it skipping them. Opening, and Clear or Close
// in the window, first ask to save a grid changed since it was last opened
// or saved (save_question.h).
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "app/files/data_file.h"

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

  // Opens path once the grid's changes are saved or may be dropped.
  void Open(const QString& path);
  void OpenWithDialog();
  // False when the user cancelled the dialog.
  bool SaveAsWithDialog();
  void SaveAs(const QString& path);
  // Whether the grid's data may be dropped: it is unchanged since it was
  // opened or saved, or empty, or the user saved it or chose to discard it.
  bool ConfirmDiscard();
  // The CRS (WKT) of the GIS file last opened; empty for text files.
  QString DataCrs() const { return dataCrs_; }

 signals:
  // A file was read into the grid; opened says so for the status bar.
  void Opened(const QString& opened);

 public:
  // The local data file carried by a drop, or an empty string.
  static QString DroppedFile(const QMimeData* data);

 private:
  // The grid's data as a file's text; refuses a cell, selected, that
  // would not read back.
  std::string SavableText();
  // Reads path into grid cells, without asking; a file with more than three
  // fields asks for its columns first, and a bad line offers to skip the bad lines.
  void Load(const QString& path, bool skipBadLines);
  // The file's cells as a run of the status bar's; nothing when cancelled.
  std::optional<TStringCells> Read(const QString& path, const TDataReadOptions& options,
                                   TSkippedLines& skipped);
  // Throws error with the offer to open path skipping its bad lines; returns
  // when the counting was cancelled.
  void OfferSkipping(const QString& path, TDataReadOptions options, const EDataFileError& error);
  void Remember(const QString& path);
  void RefreshRecentMenu();
  void FillRecentMenu();

  QWidget* window_;
  TStringGrid* grid_;
  TRunStatus* status_;
  TWindowSettings* settings_;
  QMenu* recentMenu_;
  QString dataCrs_;
  QString readCrs_;  // of the file being read, until it replaces the grid
};
