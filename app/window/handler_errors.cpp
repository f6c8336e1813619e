#include "app/window/handler_errors.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>
#include <utility>

#include "app/window/message_text.h"
#include "app/window/run_abandon.h"

namespace {

void ShowMessageBox(QWidget* parent, const QString& message, const QString& hint) {
  QMessageBox box(QMessageBox::Critical, parent ? parent->window()->windowTitle() : QString(), message,
                  QMessageBox::Ok, parent);
  box.setInformativeText(hint);
  box.exec();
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
  } catch (const EExplainedError& error) {
    Reporter()(parent, ReadableMessage(QString::fromUtf8(error.what())), QString::fromStdString(error.Hint()));
  } catch (const std::exception& error) {
    Reporter()(parent, ReadableMessage(QString::fromUtf8(error.what())), QString());
  } catch (const TRunAbandoned&) {
    // The handler ran while a run let the window handle events, and was
    // abandoned with the runs; the run ends at its own next pump.
  }
}
