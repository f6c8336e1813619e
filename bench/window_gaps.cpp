// How long the window goes without handling events during a long run.
//
//   window_gaps DATA.csv [LEVELS]
//
// Opens the real window (offscreen unless QT_QPA_PLATFORM says otherwise),
// loads DATA into the grid as File > Open does, presses "Create" and records
// every call of the message pump from the click to the end of the run. The
// window handles events at most every 30 ms (as the program's own pump does),
// so it stays responsive to within 50 ms when no two pump calls are more
// than 20 ms apart. Prints the longest gaps with the progress reported at
// either end (the stage's counter is updated only every so often).
//
// After the run, two more measurements with a 10 ms timer ticking, every
// tick more than 50 ms after the one before a gap the user would feel:
//  - hovering: mouse moves over the map right after the run (while the
//    lookup is built) and once it is ready, each move timed;
//  - resizing: the window made larger in a few steps, as a drag does, and
//    then left until the map is redrawn at the box's size.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/plot_view.h"
#include "app/window/run_status.h"
#include "app/window/string_grid.h"
#include "app/window/window_pump.h"
#include "platform/message_pump.h"
#include "platform/run_progress.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TGap {
  double Milliseconds;
  platform::RunProgress From, To;  // the progress reported at the gap's two ends
};

Clock::time_point gLastCall, gLastRound;
platform::RunProgress gLastProgress;
std::vector<TGap> gGaps;

void RecordingPump() {
  const Clock::time_point now = Clock::now();
  const platform::RunProgress progress = platform::CurrentProgress();
  gGaps.push_back({std::chrono::duration<double, std::milli>(now - gLastCall).count(),
                   gLastProgress, progress});
  gLastCall = now;
  gLastProgress = progress;
  if (now - gLastRound < std::chrono::milliseconds(30)) return;
  gLastRound = now;
  QCoreApplication::processEvents();
}

const char* StageName(platform::RunStage stage) {
  switch (stage) {
    case platform::RunStage::Idle: return "idle";
    case platform::RunStage::ReadingFile: return "reading the file";
    case platform::RunStage::Reading: return "reading";
    case platform::RunStage::Triangulating: return "triangulating";
    case platform::RunStage::BuildingMesh: return "building mesh";
    case platform::RunStage::Tracing: return "tracing";
    case platform::RunStage::Drawing: return "drawing";
  }
  return "?";
}

// Handles events until none arrive for a while (a load in steps ends).
void Settle() {
  for (int quiet = 0; quiet < 20;) {
    const Clock::time_point start = Clock::now();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    quiet = Clock::now() - start < std::chrono::milliseconds(2) ? quiet + 1 : 0;
  }
}

// Counts the gaps between the ticks of a 10 ms timer while it lives.
class TTickGaps {
 public:
  TTickGaps() {
    ticker_.setInterval(10);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { Tick(); });
    sinceTick_.start();
    ticker_.start();
  }
  void Tick() {
    const int64_t gap = sinceTick_.restart();
    longest_ = std::max(longest_, gap);
    if (gap > 50) ++over50_;
  }
  void Print(const char* what) {
    Tick();
    std::printf("%s: %d gaps over 50 ms, the longest %lld ms\n", what, over50_,
                static_cast<long long>(longest_));
  }

 private:
  QTimer ticker_;
  QElapsedTimer sinceTick_;
  int64_t longest_ = 0;
  int over50_ = 0;
};

double MoveMouse(QWidget* widget, QPoint at) {
  const Clock::time_point start = Clock::now();
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void MeasureHovering(TfrmPlotContours& window) {
  TTickGaps gaps;
  const QSize size = window.pbContours->size();
  double longest = 0;
  int moves = 0;
  // Across the map, while the lookup may still be built, then once it is.
  auto sweep = [&] {
    for (int i = 1; i < 20; ++i, ++moves) {
      longest = std::max(longest, MoveMouse(window.pbContours,
                                            QPoint(size.width() * i / 20, size.height() * i / 20)));
      QCoreApplication::processEvents();
    }
  };
  sweep();
  const QString before = window.statusBar()->currentMessage();
  const Clock::time_point wait = Clock::now();
  // Waits without spinning: the lookup is built on another thread.
  while (!window.PlotView->Hover().LookupReady() && Clock::now() - wait < std::chrono::minutes(5)) {
    QThread::msleep(5);
    QCoreApplication::processEvents();
  }
  const double ready = std::chrono::duration<double, std::milli>(Clock::now() - wait).count();
  sweep();
  std::printf(
      "hover: %d moves, the longest took %.1f ms; lookup ready %.0f ms after the first "
      "sweep\n  before: %s\n  after:  %s\n",
      moves, longest, ready, before.toStdString().c_str(),
      window.statusBar()->currentMessage().toStdString().c_str());
  gaps.Print("hover");
}

void MeasureResizing(TfrmPlotContours& window) {
  TTickGaps gaps;
  const Clock::time_point start = Clock::now();
  const QSize first = window.size();
  // A drag: a few sizes in quick succession, then the size rests.
  for (int step = 1; step <= 5; ++step) {
    window.resize(first + QSize(40 * step, 30 * step));
    const Clock::time_point at = Clock::now();
    while (Clock::now() - at < std::chrono::milliseconds(40))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  while (window.pbContours->Picture().size() != window.pbContours->DeviceSize() &&
         Clock::now() - start < std::chrono::minutes(5))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  std::printf("resize: redrawn at %dx%d %.0f ms after the first step\n", window.pbContours->width(),
              window.pbContours->height(),
              std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  gaps.Print("resize");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_gaps DATA.csv [LEVELS]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  platform::SetMessagePump(RecordingPump);
  TfrmPlotContours window;
  window.show();

  const Clock::time_point openStart = Clock::now();
  window.OpenDataFile(QString::fromLocal8Bit(argv[1]));
  Settle();
  std::printf("open and settle: %.0f ms, %d grid rows\n",
              std::chrono::duration<double, std::milli>(Clock::now() - openStart).count(),
              window.gData->RowCount());
  if (argc >= 3) window.eContours->setText(argv[2]);

  gGaps.clear();
  gLastProgress = platform::CurrentProgress();
  gLastCall = gLastRound = Clock::now();
  const Clock::time_point runStart = gLastCall;
  window.bCreateContoursClick();
  platform::ReportProgress(platform::RunStage::Idle, 0, 0);
  RecordingPump();  // the gap from the last call to the end of the run
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - runStart).count();

  std::vector<TGap> sorted = gGaps;
  std::sort(sorted.begin(), sorted.end(),
            [](const TGap& a, const TGap& b) { return a.Milliseconds > b.Milliseconds; });
  std::printf("run: %.0f ms, %zu pump calls; longest gaps:\n", total, gGaps.size());
  for (size_t i = 0; i < std::min<size_t>(5, sorted.size()); ++i)
    std::printf("  %7.1f ms, from %s %lld/%lld to %s %lld/%lld\n", sorted[i].Milliseconds,
                StageName(sorted[i].From.Stage), static_cast<long long>(sorted[i].From.Done),
                static_cast<long long>(sorted[i].From.Total), StageName(sorted[i].To.Stage),
                static_cast<long long>(sorted[i].To.Done),
                static_cast<long long>(sorted[i].To.Total));
  std::printf("status: %s | %s\n", window.RunStatus->Text()->text().toStdString().c_str(),
              window.RunStatus->Memory()->text().toStdString().c_str());

  // What follows the run: the readout, and redrawing the map at a new size.
  platform::SetMessagePump(PumpWindowEvents);
  MeasureHovering(window);
  MeasureResizing(window);
  return 0;
}
