/*
 * Asks which fields of a data file are X, Y and the value, and returns them as a list of
 * positions. ChooseColumns builds the dialog, lets the user or an installed hook answer it, and
 * reads the choices only after acceptance. The constructor preselects the columns given by the
 * caller, or else a guess from the first data row.
 */
#include "app/window/import_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

const char* const kChoiceNames[] = {"X", "Y", "Value"};

// A static inside the function exists from its first use on, whatever the order in which other
// files' statics are set up.
TImportHook& Hook() {
  static TImportHook hook;
  return hook;
}

bool IsNumberText(const std::string& text) {
  const QString trimmed = QString::fromStdString(text).trimmed();
  bool ok = false;
  trimmed.toDouble(&ok);
  // A second try with the comma as decimal separator: "1,5" fails above and is read here as 1.5.
  // The replacement works on a copy.
  if (!ok) QString(trimmed).replace(',', '.').toDouble(&ok);
  return ok;
}

// The first three fields that hold numbers in the first data row.
QStringList GuessColumns(const TDataPreview& preview) {
  QStringList guess;
  const size_t dataRow = preview.HasHeader ? 1 : 0;
  if (dataRow < preview.Rows.size()) {
    const std::vector<std::string>& row = preview.Rows[dataRow];
    for (size_t field = 0; field < row.size() && guess.size() < 3; ++field)
      if (IsNumberText(row[field])) guess << QString::number(field + 1);
  }
  // Fewer than three numeric fields count as no guess at all. A row "A7, 10.5, 20.5, 3" gives 2,
  // 3, 4, while "A7, 10.5, n/a" falls back to 1, 2, 3.
  return guess.size() == 3 ? guess : QStringList{"1", "2", "3"};
}

}  // namespace

TImportDialog::TImportDialog(const TDataPreview& preview, const QStringList& chosen,
                             QWidget* parent)
    : QDialog(parent) {
  setObjectName("ImportDialog");
  setWindowTitle(tr("Choose the columns"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      tr("The file has %1 fields per line. Which hold X, Y and the value?").arg(preview.Fields)));

  Rows = new QTableWidget(static_cast<int>(preview.Rows.size()), preview.Fields, this);
  Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < Rows->rowCount(); ++row)
    for (int col = 0; col < static_cast<int>(preview.Rows[row].size()); ++col)
      Rows->setItem(row, col, new QTableWidgetItem(QString::fromStdString(preview.Rows[row][col])));
  Rows->resizeColumnsToContents();
  layout->addWidget(Rows);

  const QStringList offered = chosen.size() == 3 ? chosen : GuessColumns(preview);
  auto* form = new QFormLayout;
  for (int which = 0; which < 3; ++which) {
    QComboBox* choice = Choices[which] = new QComboBox(this);
    choice->setObjectName(kChoiceNames[which]);
    for (int field = 0; field < preview.Fields; ++field) {
      // The header row may have fewer fields than the file's widest line; a field beyond its end
      // is listed by position alone.
      const bool named = preview.HasHeader && field < static_cast<int>(preview.Rows[0].size());
      const QString position = QString::number(field + 1);
      choice->addItem(
          named ? position + ": " + QString::fromStdString(preview.Rows[0][field]) : position,
          position);
    }
    // The lookup goes by the position stored as item data, since the visible text may carry the
    // header's name. A remembered position that this file lacks gives -1, and the choice then
    // takes its own place in the order, or the last field if there are too few.
    const int at = choice->findData(offered[which]);
    choice->setCurrentIndex(at >= 0 ? at : std::min(which, choice->count() - 1));
    form->addRow(tr(kChoiceNames[which]), choice);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QStringList TImportDialog::Columns() const {
  QStringList columns;
  for (const QComboBox* choice : Choices) columns << choice->currentData().toString();
  return columns;
}

TImportHook SetImportHook(TImportHook hook) { return std::exchange(Hook(), std::move(hook)); }

QStringList ChooseColumns(QWidget* parent, const TDataPreview& preview, const QStringList& chosen) {
  TImportDialog dialog(preview, chosen, parent);
  // An installed hook replaces exec(), so the dialog is never shown and nothing blocks.
  const bool accepted = Hook() ? Hook()(dialog) : dialog.exec() == QDialog::Accepted;
  return accepted ? dialog.Columns() : QStringList();
}
