// Asking the user for a file name: the file dialogs, replaceable by tests.
//
// Every file question of the window goes through ChooseFile, which shows a
// QFileDialog unless a chooser was installed (tests answer with a path).
// An empty answer means the user cancelled.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct TFileQuestion {
  QString Caption;
  QString Folder;  // where the dialog opens
  QString Filter;  // as QFileDialog takes it
  bool Save = false;
};

using TFileChooser = std::function<QString(QWidget* parent, const TFileQuestion& question)>;

// Installs chooser (an empty one puts the dialogs back); returns the previous one.
TFileChooser SetFileChooser(TFileChooser chooser);

QString ChooseFile(QWidget* parent, const TFileQuestion& question);
