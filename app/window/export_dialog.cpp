/*
 * Builds the export dialog and turns its answers into a TExportRequest. RequestExport passes the
 * question to the requester held in Requester(), which is ShowExportDialog until
 * SetExportRequester replaces it; that one runs the dialog modally and reads Request() if it was
 * accepted. Nothing is written to disk here: the caller gets a path, a size and a resolution.
 */
#include "app/window/export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <utility>

#include "render/map_style.h"
#include "render/picture_sizes.h"

namespace {

// The resolution offered first: a common one for print.
constexpr int kDefaultPrintDpi = 300;

std::optional<TExportRequest> ShowExportDialog(QWidget* parent, const QString& path,
                                               QSize currentSize) {
  TExportDialog dialog(parent, path, currentSize);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Request();
}

// The static is built on first use and returned by reference, so SetExportRequester changes the
// very object RequestExport calls.
ExportRequester& Requester() {
  static ExportRequester requester = ShowExportDialog;
  return requester;
}

// The range is set before the value, so a side above kMaxPlotSide is cut to it, and a map side of
// 0 shows as 1.
QSpinBox* SideBox(QWidget* parent, int value) {
  auto* box = new QSpinBox(parent);
  box->setRange(1, kMaxPlotSide);
  box->setValue(std::max(1, value));
  box->setSuffix(" px");
  return box;
}

}  // namespace

TExportDialog::TExportDialog(QWidget* parent, const QString& path, QSize currentSize)
    : QDialog(parent), currentSize_(currentSize) {
  setWindowTitle("Export picture");
  PathEdit = new QLineEdit(path, this);
  PathEdit->setMinimumWidth(260);
  auto* browse = new QPushButton("Browse…", this);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(PathEdit, 1);
  pathRow->addWidget(browse);

  CurrentSize = new QRadioButton(
      QString("As on screen, %1 × %2 pixels").arg(currentSize.width()).arg(currentSize.height()),
      this);
  // Both radio buttons have the dialog as parent, which makes them exclude each other though they
  // sit in different layouts.
  OtherSize = new QRadioButton("Width and height:", this);
  WidthBox = SideBox(this, currentSize.width());
  HeightBox = SideBox(this, currentSize.height());
  CurrentSize->setChecked(true);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(OtherSize);
  sizeRow->addWidget(WidthBox);
  sizeRow->addWidget(new QLabel("×", this));
  sizeRow->addWidget(HeightBox);
  sizeRow->addStretch();
  auto enableSides = [this] {
    WidthBox->setEnabled(OtherSize->isChecked());
    HeightBox->setEnabled(OtherSize->isChecked());
  };
  connect(OtherSize, &QRadioButton::toggled, this, enableSides);
  // OtherSize starts unchecked and has sent no toggled signal yet, so the first state of the boxes
  // must be set by hand.
  enableSides();

  PrintResolution = new QCheckBox("Print resolution:", this);
  DpiBox = new QSpinBox(this);
  DpiBox->setRange(kMinDpi, kMaxDpi);
  DpiBox->setValue(kDefaultPrintDpi);
  DpiBox->setSuffix(" dpi");
  auto* dpiRow = new QHBoxLayout;
  dpiRow->addWidget(PrintResolution);
  dpiRow->addWidget(DpiBox);
  dpiRow->addStretch();
  connect(PrintResolution, &QCheckBox::toggled, DpiBox, &QWidget::setEnabled);
  DpiBox->setEnabled(false);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, &TExportDialog::Browse);

  auto* form = new QFormLayout(this);
  form->addRow("File:", pathRow);
  form->addRow(new QLabel(
      "PNG, SVG or PDF, after the name's ending; the key is drawn beside the map.", this));
  form->addRow("Map size:", CurrentSize);
  form->addRow("", sizeRow);
  form->addRow("Resolution:", dpiRow);
  form->addRow(buttons);
}

TExportRequest TExportDialog::Request() const {
  // The screen size comes from currentSize_, not from the boxes, whose range may have cut it. For
  // an 800 × 600 map with both options untouched the answer is 800 × 600 and Dpi 0; ticking the
  // print resolution gives Dpi 300, whatever the size choice.
  const QSize size =
      OtherSize->isChecked() ? QSize(WidthBox->value(), HeightBox->value()) : currentSize_;
  return {PathEdit->text(), size, PrintResolution->isChecked() ? DpiBox->value() : 0};
}

void TExportDialog::Browse() {
  const QString path = QFileDialog::getSaveFileName(
      this, "Export picture", PathEdit->text(),
      "PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
  // A cancelled file dialog returns an empty path, and the name typed before is then kept.
  if (!path.isEmpty()) PathEdit->setText(path);
}

// An empty requester puts the dialog back, so Requester() never holds an empty function.
ExportRequester SetExportRequester(ExportRequester requester) {
  return std::exchange(Requester(), requester ? std::move(requester) : ShowExportDialog);
}

std::optional<TExportRequest> RequestExport(QWidget* parent, const QString& path,
                                            QSize currentSize) {
  return Requester()(parent, path, currentSize);
}
