/*
 * Calls an event handler and shows a std::exception it throws in a modal message box over the
 * parent.
 */
#include "app/handler_errors.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

void RunHandler(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    QString title = parent ? parent->window()->windowTitle() : QString();
    QMessageBox::critical(parent, title, QString::fromUtf8(error.what()));
  }
}
