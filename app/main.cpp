// contourplot: the window program (with a data file to open, if one is
// named), or with "render" the same plot run from the command line without a
// window; "--version" prints the version and the libraries used, and
// "--man" the manual page, which the build installs.
#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/info/about_text.h"
#include "app/info/man_page.h"
#include "app/info/program_icon.h"
#include "app/info/program_version.h"
#include "app/window/handler_errors.h"
#include "app/window/main_window.h"
#include "app/window/window_pump.h"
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

// Qt warns on every start where the session has no runtime directory (ssh,
// containers, scripts) and then uses a private one of its own: nothing for
// the user to act on. Every other message goes to Qt's own handler.
QtMessageHandler gQtHandler = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (gQtHandler) gQtHandler(type, context, message);
}

void SetQtCursor(platform::TCursor cursor) {
  if (cursor == platform::crHourGlass)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// The command line draws text, which needs a QGuiApplication, but no
// screen: the offscreen platform serves unless the user chose another.
int RunRender(int argc, char** argv) {
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  platform::SetDecimalSeparator(LocaleDecimalSeparator());
  const int status = RunCommandLine(args, std::cout, std::cerr);
  // Every file is written and closed by now. Qt's teardown of the offscreen
  // platform would load the whole font configuration only to release it
  // (about 10 ms, a tenth of a small run), and the memory goes back anyway:
  // the command line leaves without it, its output flushed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return status;  // the sanitizers' leak check and report run as the program ends
#else
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  gQtHandler = qInstallMessageHandler(FilterQtMessages);
  if (argc >= 2 && std::strcmp(argv[1], "render") == 0) return RunRender(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << VersionText();
    return kExitSuccess;
  }
  if (argc == 2 && std::strcmp(argv[1], "--man") == 0) {
    std::cout << ManPage(RenderUsage(), ProgramVersion());
    return kExitSuccess;
  }

  QApplication application(argc, argv);
  platform::SetDecimalSeparator(LocaleDecimalSeparator());
  platform::SetMessagePump(PumpWindowEvents);
  platform::SetCursorSetter(SetQtCursor);
  // The desktop finds the installed .desktop file, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(ProgramId()));
  QApplication::setWindowIcon(ProgramIcon());

  TfrmPlotContours window;
  window.show();
  // "contourplot DATA" opens the window with the file's points.
  if (argc >= 2) {
    const QString path = QString::fromLocal8Bit(argv[1]);
    RunHandler(&window, [&window, &path] { window.OpenDataFile(path); });
  }
  return application.exec();
}
