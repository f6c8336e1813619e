/*
 * Asks whether to save through one replaceable function, by default a modal message box.
 */
#include "app/window/save_question.h"

#include <utility>

namespace {

QMessageBox::StandardButton ShowSaveBox(QWidget* parent) {
  QMessageBox box(QMessageBox::Warning, QObject::tr("Contour Plotting"), kUnsavedDataText,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setInformativeText(kUnsavedDataQuestion);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The static is made on the first call, so asking and replacing work in either order.
TSaveQuestion& Question() {
  static TSaveQuestion question = ShowSaveBox;
  return question;
}

}  // namespace

TSaveQuestion SetSaveQuestion(TSaveQuestion question) {
  // An empty question brings the message box back; the former one is returned, so a caller can
  // restore it.
  return std::exchange(Question(), question ? std::move(question) : ShowSaveBox);
}

QMessageBox::StandardButton AskToSave(QWidget* parent) { return Question()(parent); }
