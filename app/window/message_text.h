// Keeping error messages to a size a message box can show.
//
// A message quotes the text that could not be read ("'abc' is not a valid
// floating point value"); a cell may hold a pasted page. ReadableMessage
// shortens the quoted text to its first kQuoteLimit characters, and to its
// first line, marking the cut with "…"; the rest of the message stays as it
// is. Any message still longer than a screen can hold is cut the same way.
#pragma once

#include <QString>

inline constexpr int kQuoteLimit = 40;

// text shortened to at most limit characters and to its first line, with
// "…" where anything was cut. Never splits a surrogate pair.
QString ShortenText(const QString& text, int limit);

QString ReadableMessage(const QString& message);
