// TRunStatus: the status bar's account of runs: plots, and data files being
// read.
//
// A run marks itself with a TScope for as long as it computes; runs nest (a
// click on "Create" while one computes). While any run is under way the bar
// shows its stage and how far it has got, as the computations report it
// (platform/run_progress.h), with a progress bar and a Cancel button (Esc,
// routed by the window, does the same). The bar is updated in two ways:
//  - at once, repainting only the bar's own label and progress bar, when a
//    report starts a new stage, and at most every kProgressMilliseconds
//    within a stage: some stages (reading the grid, drawing) let the window
//    handle no events at all, and must still be seen;
//  - by a timer, a few times a second, whenever the run lets the window
//    handle events, so the latest report is never left unshown.
// After the run the bar says what was plotted and how long it took, that a
// file was read, or that the run was cancelled or failed and what was kept;
// at its right end it says how much memory the runs took at their peak
// ("Memory 2.4 GB", platform/process_memory.h), the resident size now in
// its tooltip.
//
// The texts are made by plain functions, so they are tested without a bar.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

#include "platform/run_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

// What one finished run made.
struct TRunSummary {
  int64_t Points = 0;
  int64_t Triangles = 0;
  int32_t Levels = 0;
  int64_t Milliseconds = 0;
};

inline constexpr int kProgressMilliseconds = 100;

// "Triangulating: point 120 of 10000", "Tracing level 3 of 9", ...
QString RunProgressText(const platform::RunProgress& progress);
// "Plotted 5 points, 4 triangles, 9 levels in 0.02 s", and "; " note behind
// it when there is one.
QString RunSummaryText(const TRunSummary& summary, const QString& note = {});
inline const QString kRunCancelledText = QStringLiteral("Cancelled; the previous picture is kept");
inline const QString kRunFailedText = QStringLiteral("Not plotted; the previous picture is kept");

class TRunStatus : public QObject {
  Q_OBJECT
 public:
  // Adds its label, progress bar and Cancel button to bar.
  TRunStatus(QStatusBar* bar, QObject* parent);
  ~TRunStatus() override;

  // One run under way, for the scope's lifetime. The first of nested runs
  // shows the progress and Cancel and emits Started; the last hides them
  // and emits Ended.
  class TScope {
   public:
    explicit TScope(TRunStatus& status);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    TRunStatus& status_;
  };
  bool Busy() const { return depth_ > 0; }

  void ShowSummary(const TRunSummary& summary, const QString& note);
  void ShowCancelled();
  // The run failed; its message box says why.
  void ShowFailed();
  // Any other account of a run, such as a file read.
  void ShowText(const QString& text);

  QLabel* Text() const { return text_; }
  QPushButton* CancelButton() const { return cancel_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* Memory() const { return memory_; }

 signals:
  void CancelRequested();
  void Started();
  void Ended();

 private:
  void RunStarted();
  void RunsEnded();
  // A computation's report, as it is made.
  static void ReportMade(const platform::RunProgress& progress);
  void ShowProgress();
  void ShowMemory();

  QStatusBar* bar_;
  QLabel* text_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QLabel* memory_;
  QTimer poll_;
  int depth_ = 0;
  platform::RunStage shownStage_ = platform::RunStage::Idle;
  QElapsedTimer sinceShown_;
  platform::ProgressListener previousListener_ = nullptr;
};
