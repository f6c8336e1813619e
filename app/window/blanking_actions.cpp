/*
 * Keeps the blanking choice in step in three places: the TBlanking value handed out for the next
 * run, the saved settings and the marks in the menu. The Ask methods show a dialog and pass its
 * answer to the matching setter, which checks it, changes the value, stores it, refreshes the
 * marks through ShowChoice and emits Changed. A refused input leaves the value and the settings
 * alone. Restore fills the value from the settings in the constructor and emits nothing.
 */
#include "app/window/blanking_actions.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "app/files/boundary_file.h"

namespace {

const QString kLongerThan = QStringLiteral("map/blankLongerThan");
const QString kBoundary = QStringLiteral("map/boundary");
const QString kFillHull = QStringLiteral("map/fillHull");

// The number as the user can type it back: shortest digits that read back.
QString LengthText(long double length) {
  // Seventeen significant digits bring a double back unchanged, so 0.1 is written as
  // 0.10000000000000001. Digits a long double holds beyond a double are dropped. Zero gives an
  // empty text, which Restore takes as no limit.
  return length > 0 ? QString::number(static_cast<double>(length), 'g', 17) : QString();
}

}  // namespace

TBlankingActions::TBlankingActions(QMenu* mapMenu, QWidget* window)
    : QObject(window),
      window_(window),
      store_(new QSettings(QStringLiteral("contourplot"), QStringLiteral("contourplot"), this)) {
  mapMenu->addSeparator();
  BlankLong = mapMenu->addAction(tr("&Blank long triangles…"));
  BlankLong->setObjectName("BlankLongTriangles");
  BlankLong->setCheckable(true);
  Boundary = mapMenu->addAction(tr("B&oundary…"));
  Boundary->setObjectName("Boundary");
  Boundary->setCheckable(true);
  ClearBoundaryAction = mapMenu->addAction(tr("Clear bo&undary"));
  ClearBoundaryAction->setObjectName("ClearBoundary");
  FillHull = mapMenu->addAction(tr("&Fill the convex hull"));
  FillHull->setObjectName("FillHull");
  FillHull->setCheckable(true);
  Restore();
  // Checkable items show the choice; a click asks again instead of toggling.
  connect(BlankLong, &QAction::triggered, this, &TBlankingActions::AskLongestEdge);
  // triggered follows a click but not setChecked, so ShowChoice can set these marks without
  // opening a dialog.
  connect(Boundary, &QAction::triggered, this, &TBlankingActions::AskBoundary);
  connect(ClearBoundaryAction, &QAction::triggered, this, &TBlankingActions::ClearBoundary);
  connect(FillHull, &QAction::toggled, this, &TBlankingActions::SetFillHull);
}

TBlankingActions::~TBlankingActions() = default;

bool TBlankingActions::SetLongestEdge(const QString& text, QString* error) {
  const QString trimmed = text.trimmed();
  long double length = 0;
  // Empty text and the exact text 0 skip the parser and leave length at 0; other spellings, such
  // as 0.0, go to ParseLongestEdge.
  if (!trimmed.isEmpty() && trimmed != QStringLiteral("0")) {
    try {
      length = ParseLongestEdge(trimmed.toStdString());
    } catch (const std::invalid_argument& refused) {
      if (error)
        *error = QStringLiteral("'%1': %2").arg(trimmed, QString::fromUtf8(refused.what()));
      ShowChoice();
      return false;
    }
  }
  blanking_.LongerThan = length;
  store_->setValue(kLongerThan, LengthText(length));
  ShowChoice();
  emit Changed();
  return true;
}

bool TBlankingActions::SetBoundaryFile(const QString& path, QString* error) {
  try {
    // The file is read before the assignment takes place, so an exception leaves the earlier
    // boundary in use.
    blanking_.Boundary = std::make_shared<const TBoundary>(ReadBoundaryFile(path.toStdString()));
  } catch (const EBoundaryFileError& refused) {
    if (error) *error = QString::fromUtf8(refused.what());
    ShowChoice();
    return false;
  }
  boundaryPath_ = path;
  store_->setValue(kBoundary, path);
  ShowChoice();
  emit Changed();
  return true;
}

void TBlankingActions::ClearBoundary() {
  blanking_.Boundary.reset();
  boundaryPath_.clear();
  store_->remove(kBoundary);
  ShowChoice();
  emit Changed();
}

void TBlankingActions::SetFillHull(bool fill) {
  // An unchanged value stops here, since Changed would make the map stale for nothing.
  if (blanking_.FillHull == fill) return;
  blanking_.FillHull = fill;
  store_->setValue(kFillHull, fill);
  ShowChoice();
  emit Changed();
}

void TBlankingActions::AskLongestEdge() {
  bool ok = false;
  const QString text = QInputDialog::getText(
      window_, tr("Blank long triangles"),
      tr("Leave blank the triangles with an edge longer than (data units; empty or 0: none):"),
      QLineEdit::Normal, LengthText(blanking_.LongerThan), &ok);
  QString error;
  if (ok && !SetLongestEdge(text, &error))
    QMessageBox::warning(window_, tr("Blank long triangles"), error);
  // Qt flips the mark of a checkable action on the click itself, before the dialog opens. This
  // sets it back to the real choice, after Cancel too.
  ShowChoice();
}

void TBlankingActions::AskBoundary() {
  const QString path = QFileDialog::getOpenFileName(
      window_, tr("Boundary"), boundaryPath_,
      tr("Boundary files (*.geojson *.json *.txt *.csv);;All files (*)"));
  QString error;
  if (!path.isEmpty() && !SetBoundaryFile(path, &error))
    QMessageBox::warning(window_, tr("Boundary"), error);
  ShowChoice();
}

// The last choice; a boundary file that no longer reads is forgotten.
void TBlankingActions::Restore() {
  // The length and the boundary are caught separately, so a bad entry is removed from the store
  // without costing the other one.
  try {
    const QString length = store_->value(kLongerThan).toString();
    if (!length.isEmpty()) blanking_.LongerThan = ParseLongestEdge(length.toStdString());
  } catch (const std::invalid_argument&) {
    store_->remove(kLongerThan);
  }
  blanking_.FillHull = store_->value(kFillHull, false).toBool();
  const QString path = store_->value(kBoundary).toString();
  if (!path.isEmpty()) {
    try {
      blanking_.Boundary = std::make_shared<const TBoundary>(ReadBoundaryFile(path.toStdString()));
      boundaryPath_ = path;
    } catch (const EBoundaryFileError&) {
      store_->remove(kBoundary);
    }
  }
  ShowChoice();
}

void TBlankingActions::ShowChoice() {
  // setChecked emits toggled when the mark changes, which would lead back into SetFillHull; the
  // blocker holds that off until this method returns.
  const QSignalBlocker quiet(FillHull);
  BlankLong->setChecked(blanking_.LongerThan > 0);
  Boundary->setChecked(blanking_.Boundary != nullptr);
  ClearBoundaryAction->setEnabled(blanking_.Boundary != nullptr);
  FillHull->setChecked(blanking_.FillHull);
}
