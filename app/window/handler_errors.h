// Errors raised in an event handler end the handler, not the program: the
// message is shown in a message box and the window stays usable. Qt must never
// see an exception, so every handler runs through RunHandler.
//
// A handler may itself let the window handle events (drawing a large map
// does) and so be abandoned along with the runs under way (run_abandon.h):
// it then ends quietly, without a message.
//
// The message is shown as raised, with quoted texts shortened so that the box
// fits on the screen (message_text.h). An EExplainedError adds one line under
// it, the box's informative text, that says what caused it.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

// An error with a one-line explanation for the user.
class EExplainedError : public std::runtime_error {
 public:
  EExplainedError(const std::string& message, std::string hint)
      : std::runtime_error(message), hint_(std::move(hint)) {}
  const std::string& Hint() const { return hint_; }

 private:
  std::string hint_;
};

// An error that offers a way on: the message box has a button for Action,
// labelled ActionText, beside its Cancel.
class EOfferedError : public EExplainedError {
 public:
  EOfferedError(const std::string& message, std::string hint, QString actionText,
                std::function<void()> action)
      : EExplainedError(message, std::move(hint)),
        ActionText(std::move(actionText)),
        Action(std::move(action)) {}
  QString ActionText;
  std::function<void()> Action;
};

void RunHandler(QWidget* parent, const std::function<void()>& handler);

// How an error message reaches the user; a critical message box by default,
// hint (possibly empty) as its informative text. Tests install a reporter that
// records the message instead of blocking.
using ErrorReporter =
    std::function<void(QWidget* parent, const QString& message, const QString& hint)>;
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// How an offered error reaches the user: true when the offer is taken. By
// default a message box with the action's button, or, while a reporter is
// installed, that reporter and the offer declined.
using OfferReporter = std::function<bool(QWidget* parent, const QString& message,
                                         const QString& hint, const QString& action)>;
OfferReporter SetOfferReporter(OfferReporter reporter);
