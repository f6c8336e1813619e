#include "app/window/handler_errors.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>
#include <utility>

namespace {

void ShowMessageBox(QWidget* parent, const QString& message) {
  QString title = parent ? parent->window()->windowTitle() : QString();
  QMessageBox::critical(parent, title, message);
}

ErrorReporter& Reporter() {
  static ErrorReporter reporter = ShowMessageBox;
  return reporter;
}

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  return std::exchange(Reporter(), reporter ? std::move(reporter) : ShowMessageBox);
}

void RunHandler(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    Reporter()(parent, QString::fromUtf8(error.what()));
  }
}
