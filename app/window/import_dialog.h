// TImportDialog: choosing which fields of a data file with more than three
// are X, Y and the value.
//
// The dialog shows the file's first rows as a table and one choice per
// column of the grid, each listing the file's fields by position and, when
// the file has a header, by its text ("2: Easting"). The window remembers
// the choice per file (window_settings.h) and offers it again next time.
// Tests answer through an installed hook that is handed the real dialog.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "app/files/data_file.h"

class QComboBox;
class QTableWidget;

class TImportDialog : public QDialog {
  Q_OBJECT
 public:
  // chosen: the columns offered first, as positions from 1 ("2", "3", "5").
  TImportDialog(const TDataPreview& preview, const QStringList& chosen, QWidget* parent);

  // X, Y and the value, as positions from 1.
  QStringList Columns() const;

  std::array<QComboBox*, 3> Choices;
  QTableWidget* Rows;
};

// Answers the dialog in place of the user: true to accept it.
using TImportHook = std::function<bool(TImportDialog& dialog)>;
TImportHook SetImportHook(TImportHook hook);

// The columns chosen, as positions from 1; empty when cancelled.
QStringList ChooseColumns(QWidget* parent, const TDataPreview& preview, const QStringList& chosen);
