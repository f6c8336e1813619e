/*
 * Turns progress reports into the status bar's texts and percentages. The first TScope shows the
 * widgets, installs ReportMade as the progress listener and starts the poll timer; the last one
 * undoes this and shows the memory figures. In between, a report or a timer tick leads to
 * ShowProgress, which reads the current progress afresh. The listener is a static function without
 * an object, so gListening tells it which status to update.
 */
#include "app/window/run_status.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "platform/process_memory.h"

namespace {

// The status that hears the computations' reports: the one whose runs are
// under way.
TRunStatus* gListening = nullptr;

QString Count(int64_t n, const char* one, const char* many) {
  return QString::number(n) + ' ' + (n == 1 ? one : many);
}

QString Seconds(int64_t milliseconds) {
  const double seconds = milliseconds / 1000.0;
  return QString::number(seconds, 'f', seconds < 10 ? 2 : 1) + " s";
}

}  // namespace

QString RunProgressText(const platform::RunProgress& progress) {
  using platform::RunStage;
  // Stays empty without a total. The stages that can count test it to choose their short form, and
  // for a file it also keeps the percentage from dividing by zero.
  const QString of =
      progress.Total > 0 ? QString(" %1 of %2").arg(progress.Done).arg(progress.Total) : QString();
  switch (progress.Stage) {
    case RunStage::ReadingFile:  // bytes of bytes
      // Done is capped at Total: 150 of 200 bytes gives 75%, 250 of 200 still 100%.
      return "Reading the file" +
             (of.isEmpty() ? ""
                           : QString(": %1%").arg(100 * std::min(progress.Done, progress.Total) /
                                                  progress.Total));
    case RunStage::Reading: return "Reading the grid" + (of.isEmpty() ? "" : ": row" + of);
    case RunStage::Triangulating: return "Triangulating" + (of.isEmpty() ? "" : ": point" + of);
    case RunStage::BuildingMesh: return "Building the mesh" + (of.isEmpty() ? "" : ": node" + of);
    case RunStage::Tracing: return "Tracing" + (of.isEmpty() ? " the levels" : " level" + of);
    case RunStage::Drawing: return "Drawing";
    case RunStage::Idle: break;
  }
  return "Working";
}

QString RunSummaryText(const TRunSummary& summary, const QString& note) {
  const QString plotted = "Plotted " + Count(summary.Points, "point", "points") + ", " +
                          Count(summary.Triangles, "triangle", "triangles") + ", " +
                          Count(summary.Levels, "level", "levels") + " in " +
                          Seconds(summary.Milliseconds);
  return note.isEmpty() ? plotted : plotted + "; " + note;
}

TRunStatus::TRunStatus(QStatusBar* bar, QObject* parent)
    : QObject(parent),
      bar_(bar),
      text_(new QLabel(bar)),
      progress_(new QProgressBar(bar)),
      cancel_(new QPushButton("Cancel", bar)),
      memory_(new QLabel(bar)) {
  text_->setObjectName("runStatusText");
  progress_->setObjectName("runProgress");
  cancel_->setObjectName("bCancelRun");
  memory_->setObjectName("runMemory");
  cancel_->setToolTip("Stop, keeping the previous picture and grid (Esc)");
  cancel_->setFocusPolicy(Qt::NoFocus);  // the tab order of the form stays as it is
  progress_->setMaximumWidth(120);
  progress_->setTextVisible(false);
  // The stretch of 1 gives the label the spare width; permanent widgets stand at the right, where
  // the bar's temporary messages do not cover them.
  bar->addWidget(text_, 1);
  bar->addPermanentWidget(progress_);
  bar->addPermanentWidget(cancel_);
  bar->addPermanentWidget(memory_);
  progress_->hide();
  cancel_->hide();
  poll_.setInterval(kProgressMilliseconds);
  connect(&poll_, &QTimer::timeout, this, &TRunStatus::ShowProgress);
  // The button only passes the wish on as a signal; stopping the run is up to whoever is
  // connected.
  connect(cancel_, &QPushButton::clicked, this, &TRunStatus::CancelRequested);
}

TRunStatus::~TRunStatus() {
  // Only the listening status has a listener to give back; any other would put its own old value
  // over the one in use.
  if (gListening != this) return;
  platform::SetProgressListener(previousListener_);
  gListening = nullptr;
}

TRunStatus::TScope::TScope(TRunStatus& status) : status_(status) {
  // Only the step from 0 to 1 starts anything; nested scopes just count. The depth is raised
  // before RunStarted, so slots of Started already find Busy() true.
  if (status_.depth_++ == 0) status_.RunStarted();
}

TRunStatus::TScope::~TScope() {
  // The depth is 0 before RunsEnded runs, so slots of Ended find Busy() false.
  if (--status_.depth_ == 0) status_.RunsEnded();
}

void TRunStatus::RunStarted() {
  platform::ReportProgress(platform::RunStage::Idle, 0, 0);
  // The peak read when the runs end is theirs, not an earlier run's.
  platform::ResetPeakMemory();
  // The progress bar stays for the whole run (busy when the stage has no
  // count), so the bar's layout does not change while no events are handled.
  progress_->show();
  cancel_->show();
  // The widgets just shown get their places through a posted layout event. It is delivered here,
  // because the run may handle no events for a while.
  QCoreApplication::sendPostedEvents(bar_, QEvent::LayoutRequest);
  ShowProgress();
  previousListener_ = platform::SetProgressListener(&TRunStatus::ReportMade);
  gListening = this;
  poll_.start();
  emit Started();
}

void TRunStatus::RunsEnded() {
  poll_.stop();
  // The listener goes before the Idle report below. Otherwise that report could reach ReportMade
  // as a new stage and put "Working…" over a summary already shown.
  platform::SetProgressListener(previousListener_);
  gListening = nullptr;
  progress_->hide();
  cancel_->hide();
  platform::ReportProgress(platform::RunStage::Idle, 0, 0);
  ShowMemory();
  emit Ended();
}

void TRunStatus::ReportMade(const platform::RunProgress& progress) {
  TRunStatus* status = gListening;
  if (!status) return;
  // ShowProgress restarts sinceShown_, so a display by the timer also holds back the next report:
  // one of the same stage 40 ms later is dropped.
  if (progress.Stage == status->shownStage_ &&
      status->sinceShown_.elapsed() < kProgressMilliseconds)
    return;
  status->ShowProgress();
  // Painted now: the run may not let the window handle events for a while.
  status->text_->repaint();
  status->progress_->repaint();
}

void TRunStatus::ShowSummary(const TRunSummary& summary, const QString& note) {
  text_->setText(RunSummaryText(summary, note));
}

void TRunStatus::ShowCancelled() { text_->setText(kRunCancelledText); }

void TRunStatus::ShowFailed() { text_->setText(kRunFailedText); }

void TRunStatus::ShowText(const QString& text) { text_->setText(text); }

void TRunStatus::ShowMemory() {
  const platform::TProcessMemory memory = platform::ProcessMemory();
  memory_->setText(QString::fromStdString(platform::MemorySizeText(memory.PeakBytes)));
  // section(' ', 1) drops the first word, so "Memory 2.4 GB" becomes "2.4 GB" within the sentence.
  memory_->setToolTip(
      tr("The most memory the program held during the last run; it holds %1 now")
          .arg(QString::fromStdString(platform::MemorySizeText(memory.ResidentBytes))
                   .section(' ', 1)));
}

void TRunStatus::ShowProgress() {
  const platform::RunProgress progress = platform::CurrentProgress();
  // Stage and time are noted on every display, whoever asked for it, since ReportMade compares the
  // next report with them.
  shownStage_ = progress.Stage;
  sinceShown_.start();
  text_->setText(RunProgressText(progress) + QChar(0x2026));
  if (progress.Total > 0) {
    progress_->setRange(0, 100);
    progress_->setValue(
        static_cast<int>(100 * std::min(progress.Done, progress.Total) / progress.Total));
  } else {
    progress_->setRange(0, 0);  // busy
  }
}
