/*
 * Passes each file question to one replaceable chooser, shared through Chooser(), which starts as
 * the Qt file dialogs.
 */
#include "app/window/file_dialogs.h"

#include <QFileDialog>
#include <utility>

namespace {

QString ShowFileDialog(QWidget* parent, const TFileQuestion& question) {
  return question.Save ? QFileDialog::getSaveFileName(parent, question.Caption, question.Folder,
                                                      question.Filter)
                       : QFileDialog::getOpenFileName(parent, question.Caption, question.Folder,
                                                      question.Filter);
}

TFileChooser& Chooser() {
  static TFileChooser chooser = ShowFileDialog;
  return chooser;
}

}  // namespace

TFileChooser SetFileChooser(TFileChooser chooser) {
  // An empty chooser is swapped for ShowFileDialog, because ChooseFile calls the stored function
  // without testing it.
  return std::exchange(Chooser(), chooser ? std::move(chooser) : ShowFileDialog);
}

QString ChooseFile(QWidget* parent, const TFileQuestion& question) {
  return Chooser()(parent, question);
}
