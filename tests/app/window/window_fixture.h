// What the window tests share: one QApplication, settings kept in a folder
// of the tests' own (emptied before each window is made, so every test
// starts like a first start), and error messages recorded instead of shown.
#pragma once

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

#include "app/window/file_dialogs.h"
#include "app/window/handler_errors.h"

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "window_test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's test input devices must outlive it at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Readable test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

struct SettingsSandbox {
  SettingsSandbox() {
    static QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings(QStringLiteral("contourplot"), QStringLiteral("contourplot")).clear();
  }
};

// Records the messages the window would show in a message box.
struct RecordedMessages {
  RecordedMessages() {
    previous_ = SetErrorReporter(
        [this](QWidget*, const QString& m, const QString&) { messages.push_back(m); });
  }
  ~RecordedMessages() { SetErrorReporter(previous_); }
  std::vector<QString> messages;

 private:
  ErrorReporter previous_;
};

// Answers the window's file dialogs with answer (empty: cancelled) and
// records what each asked.
struct AnsweredFileQuestions {
  AnsweredFileQuestions() {
    previous_ = SetFileChooser([this](QWidget*, const TFileQuestion& question) {
      questions.push_back(question);
      return answer;
    });
  }
  ~AnsweredFileQuestions() { SetFileChooser(previous_); }
  QString answer;  // what the file dialog answers
  std::vector<TFileQuestion> questions;

 private:
  TFileChooser previous_;
};
