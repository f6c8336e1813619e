// Errors raised in an event handler end the handler, not the program: the
// message is shown in a message box and the window stays usable. Qt must never
// see an exception, so every handler runs through RunHandler.
#pragma once

#include <QString>
#include <functional>

class QWidget;

void RunHandler(QWidget* parent, const std::function<void()>& handler);

// How an error message reaches the user; a critical message box by default.
// Tests install a reporter that records the message instead of blocking.
using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;
ErrorReporter SetErrorReporter(ErrorReporter reporter);
