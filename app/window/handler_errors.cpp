/*
 * Runs window handlers and turns what they throw into messages. RunHandler sorts the exceptions:
 * plain and explained errors go to Reporter(), while an error with an offer goes through Offer(),
 * whose answer decides whether its action runs next. The reporters are shared statics that can be
 * replaced, and they stay in place until the next Set call.
 */
#include "app/window/handler_errors.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <exception>
#include <utility>

#include "app/window/message_text.h"
#include "app/window/run_abandon.h"

namespace {

void ShowMessageBox(QWidget* parent, const QString& message, const QString& hint) {
  QMessageBox box(QMessageBox::Critical, parent ? parent->window()->windowTitle() : QString(),
                  message, QMessageBox::Ok, parent);
  box.setInformativeText(hint);
  box.exec();
}

bool ShowOfferBox(QWidget* parent, const QString& message, const QString& hint,
                  const QString& action) {
  QMessageBox box(QMessageBox::Critical, parent ? parent->window()->windowTitle() : QString(),
                  message, QMessageBox::Cancel, parent);
  box.setInformativeText(hint);
  QPushButton* take = box.addButton(action, QMessageBox::AcceptRole);
  // Cancel is the default, so pressing Enter declines the offer; Esc does too.
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == take;
}

ErrorReporter& Reporter() {
  static ErrorReporter reporter = ShowMessageBox;
  return reporter;
}

// Kept apart from Reporter(), which holds a callable in either case and so cannot tell whether one
// was installed.
bool& ReporterInstalled() {
  static bool installed = false;
  return installed;
}

OfferReporter& Offerer() {
  static OfferReporter reporter;
  return reporter;
}

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  // Must come before the exchange, which moves from reporter and would leave its state unknown.
  ReporterInstalled() = static_cast<bool>(reporter);
  return std::exchange(Reporter(), reporter ? std::move(reporter) : ShowMessageBox);
}

OfferReporter SetOfferReporter(OfferReporter reporter) {
  return std::exchange(Offerer(), std::move(reporter));
}

namespace {

// An installed offer reporter answers first. With just an error reporter installed, the message
// goes there and the offer counts as declined, so no modal box opens to wait for a click.
bool Offer(QWidget* parent, const QString& message, const QString& hint, const QString& action) {
  if (Offerer()) return Offerer()(parent, message, hint, action);
  if (!ReporterInstalled()) return ShowOfferBox(parent, message, hint, action);
  Reporter()(parent, message, hint);
  return false;
}

}  // namespace

// The catch clauses are tried in order, so std::exception has to follow the two types that carry a
// hint. The chosen action is copied into taken because the exception is gone once its catch ends;
// if the action throws in turn, the nested RunHandler reports that the same way.
void RunHandler(QWidget* parent, const std::function<void()>& handler) {
  std::function<void()> taken;
  try {
    handler();
  } catch (const EOfferedError& error) {
    if (Offer(parent, ReadableMessage(QString::fromUtf8(error.what())),
              QString::fromStdString(error.Hint()), error.ActionText))
      taken = error.Action;
  } catch (const EExplainedError& error) {
    Reporter()(parent, ReadableMessage(QString::fromUtf8(error.what())),
               QString::fromStdString(error.Hint()));
  } catch (const std::exception& error) {
    Reporter()(parent, ReadableMessage(QString::fromUtf8(error.what())), QString());
  } catch (const TRunAbandoned&) {
    // The handler ran while a run let the window handle events, and was
    // abandoned with the runs; the run ends at its own next pump.
  }
  // The offer taken runs as a handler of its own, outside the catch.
  if (taken) RunHandler(parent, taken);
}
