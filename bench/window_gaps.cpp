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
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/window/main_window.h"
#include "app/window/string_grid.h"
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
  return 0;
}
