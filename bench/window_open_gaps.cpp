// How long File > Open of a large data file keeps the window from handling
// events. A 10 ms timer ticks throughout; every tick that comes more than
// 50 ms after the one before is a gap the user would feel as a freeze.
// Opens through the menu action, with the file dialog answered by a path.
//
//   window_open_gaps [ROWS]     (default 1000000; needs a screen or
//                                QT_QPA_PLATFORM=offscreen)
// Prints the time until the grid holds the rows, the gaps over 50 ms and the
// longest gap. A measurement to read, not a test.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "app/window/file_dialogs.h"
#include "app/window/main_window.h"
#include "app/window/string_grid.h"
#include "app/window/window_pump.h"
#include "platform/decimal_separator.h"
#include "platform/message_pump.h"

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  QApplication application(argc, argv);
  platform::SetDecimalSeparator('.');
  platform::SetMessagePump(PumpWindowEvents);  // as the program does

  // Points as a survey writes them: three decimals, a header line.
  QTemporaryDir dir;
  const QString path = dir.filePath("points.csv");
  {
    std::ofstream out(path.toStdString());
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(0, 1000), value(-50, 950);
    out << "X,Y,Value\n";
    char line[96];
    for (int i = 0; i < rows; ++i) {
      std::snprintf(line, sizeof line, "%.3f,%.3f,%.4f\n", coordinate(random), coordinate(random),
                    value(random));
      out << line;
    }
  }
  SetFileChooser([&path](QWidget*, const TFileQuestion&) { return path; });

  TfrmPlotContours window;
  window.show();
  QTest::qWait(300);

  QElapsedTimer clock, sinceTick;
  int64_t longest = 0;
  int gaps = 0;
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const int64_t gap = sinceTick.restart();
    longest = std::max(longest, gap);
    if (gap <= 50) return;
    ++gaps;
    if (clock.isValid())
      std::printf("  a gap of %lld ms, ending %lld ms after File > Open\n",
                  static_cast<long long>(gap), static_cast<long long>(clock.elapsed()));
  });
  sinceTick.start();
  ticker.start();
  QTest::qWait(100);

  clock.start();
  QTimer::singleShot(0, window.Actions.Open, &QAction::trigger);
  while (window.gData->RowCount() != rows + 1 && clock.elapsed() < 120'000) QTest::qWait(5);
  const int64_t loaded = clock.elapsed();
  QTest::qWait(300);  // what follows the load (the view's first paint)
  std::printf("%d rows: in the grid after %lld ms; %d gaps over 50 ms, the longest %lld ms\n", rows,
              static_cast<long long>(loaded), gaps, static_cast<long long>(longest));
  return window.gData->RowCount() == rows + 1 ? 0 : 1;
}
