/*
 * Cuts messages down by two routes: a conversion error loses only part of its quoted text, through
 * ShortenText, and other messages are limited by lines and then by characters.
 */
#include "app/window/message_text.h"

#include <QStringList>

namespace {

const QString kConversionTail = QStringLiteral("' is not a valid floating point value");
constexpr QChar kEllipsis(0x2026);
// A message box line holds about 80 characters; 12 such lines fit any screen.
constexpr int kMessageLimit = 12 * 80;

}  // namespace

QString ShortenText(const QString& text, int limit) {
  int end = text.size();
  for (int i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || text[i] == '\r' || text[i] == QChar::LineSeparator ||
        text[i] == QChar::ParagraphSeparator) {
      end = i;
      break;
    }
  if (end > limit) end = limit;
  if (end == text.size()) return text;
  // A cut after a high surrogate would leave half a character: with limit 40 and a pair at indexes
  // 39 and 40, end drops to 39.
  if (end > 0 && text[end - 1].isHighSurrogate()) --end;
  return text.left(end) + kEllipsis;
}

QString ReadableMessage(const QString& message) {
  if (message.startsWith('\'') && message.endsWith(kConversionTail)) {
    // The tail includes the closing quote, so for 'abc' the length works out at 3 and quoted is
    // abc.
    const QString quoted = message.mid(1, message.size() - 1 - kConversionTail.size());
    return '\'' + ShortenText(quoted, kQuoteLimit) + kConversionTail;
  }
  // Fewer than 12 newlines means at most 12 lines.
  if (message.size() <= kMessageLimit && message.count('\n') < 12) return message;
  // Whatever else grew too long keeps its first lines.
  QStringList lines = message.split('\n');
  const bool tooManyLines = lines.size() > 12;
  if (tooManyLines) lines.resize(12);
  QString kept = lines.join('\n');
  if (kept.size() > kMessageLimit) return kept.left(kMessageLimit) + kEllipsis;
  return tooManyLines ? kept + kEllipsis : kept;
}
