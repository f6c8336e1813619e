// Errors raised in an event handler end the handler, not the program: the
// message is shown in a message box and the window stays usable. Qt must never
// see an exception, so every handler runs through RunHandler.
#pragma once

#include <functional>

class QWidget;

void RunHandler(QWidget* parent, const std::function<void()>& handler);
