// contourplot: the window program.
#include <QApplication>
#include <QLocale>
#include <chrono>

#include "app/main_window.h"
#include "app/run_abandon.h"
#include "platform/decimal_separator.h"
#include "platform/message_pump.h"
#include "platform/screen_cursor.h"

namespace {

// The locale's decimal separator, read once; "." when it is not one plain
// character.
char LocaleDecimalSeparator() {
  QString point = QLocale::system().decimalPoint();
  if (point.size() != 1 || point[0].unicode() > 0x7F) return '.';
  return static_cast<char>(point[0].unicode());
}

// Long computations call the pump very often; handling events at most every
// 30 ms keeps the window responsive without slowing the computation down.
// A run whose window was closed meanwhile ends here.
void PumpEvents() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last = Clock::now();
  Clock::time_point now = Clock::now();
  if (now - last < std::chrono::milliseconds(30)) return;
  last = now;
  QCoreApplication::processEvents();
  ThrowIfRunsAbandoned();
}

void SetQtCursor(platform::TCursor cursor) {
  if (cursor == platform::crHourGlass)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::SetDecimalSeparator(LocaleDecimalSeparator());
  platform::SetMessagePump(PumpEvents);
  platform::SetCursorSetter(SetQtCursor);

  TfrmPlotContours window;
  window.show();
  return application.exec();
}
