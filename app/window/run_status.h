// TRunStatus: the status bar's account of plot runs.
//
// While a run computes, the bar shows its stage and how far it has got, as
// the computations report it (platform/run_progress.h), read a few times a
// second by a timer; the timer fires whenever the run lets the window handle
// events. A Cancel button (and Esc, which the window routes here) asks for
// the run to be abandoned. After the run the bar says what was plotted and
// how long it took, or that the run was cancelled and the picture kept.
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

  // The first of (possibly nested) runs starts: progress and Cancel show.
  void RunStarted();
  // The last run has ended; progress and Cancel go.
  void RunsEnded();
  // What the run plotted, and note (what it did not read) behind it.
  void ShowSummary(const TRunSummary& summary, const QString& note);
  void ShowCancelled();
  // The run failed; its message box says why.
  void ShowFailed();
  // Milliseconds since RunStarted.
  int64_t Elapsed() const { return clock_.elapsed(); }

  QLabel* Text() const { return text_; }
  QPushButton* CancelButton() const { return cancel_; }
  QProgressBar* Progress() const { return progress_; }

 signals:
  void CancelRequested();

 private:
  void ShowProgress();

  QLabel* text_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QTimer poll_;
  QElapsedTimer clock_;
};
