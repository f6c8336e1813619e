#include "app/window/run_status.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

constexpr int kPollMilliseconds = 100;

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
  const QString of = progress.Total > 0
                         ? QString(" %1 of %2").arg(progress.Done).arg(progress.Total)
                         : QString();
  switch (progress.Stage) {
    case RunStage::Reading: return "Reading the grid" + (of.isEmpty() ? "" : ": row" + of);
    case RunStage::Triangulating: return "Triangulating" + (of.isEmpty() ? "" : ": point" + of);
    case RunStage::BuildingMesh: return "Building the mesh" + (of.isEmpty() ? "" : ": node" + of);
    case RunStage::Tracing: return "Tracing" + (of.isEmpty() ? " the levels" : " level" + of);
    case RunStage::Drawing: return "Drawing";
    case RunStage::Idle: break;
  }
  return "Plotting";
}

QString RunSummaryText(const TRunSummary& summary, const QString& note) {
  const QString plotted = "Plotted " + Count(summary.Points, "point", "points") + ", " +
                          Count(summary.Triangles, "triangle", "triangles") + ", " +
                          Count(summary.Levels, "level", "levels") + " in " + Seconds(summary.Milliseconds);
  return note.isEmpty() ? plotted : plotted + "; " + note;
}

TRunStatus::TRunStatus(QStatusBar* bar, QObject* parent)
    : QObject(parent), text_(new QLabel(bar)), progress_(new QProgressBar(bar)),
      cancel_(new QPushButton("Cancel", bar)) {
  text_->setObjectName("runStatusText");
  progress_->setObjectName("runProgress");
  cancel_->setObjectName("bCancelRun");
  cancel_->setToolTip("Stop the run and keep the previous picture (Esc)");
  cancel_->setFocusPolicy(Qt::NoFocus);  // the tab order of the form stays as it is
  progress_->setRange(0, 100);
  progress_->setMaximumWidth(120);
  progress_->setTextVisible(false);
  bar->addWidget(text_, 1);
  bar->addPermanentWidget(progress_);
  bar->addPermanentWidget(cancel_);
  progress_->hide();
  cancel_->hide();
  poll_.setInterval(kPollMilliseconds);
  connect(&poll_, &QTimer::timeout, this, &TRunStatus::ShowProgress);
  connect(cancel_, &QPushButton::clicked, this, &TRunStatus::CancelRequested);
}

void TRunStatus::RunStarted() {
  clock_.start();
  platform::ReportProgress(platform::RunStage::Idle, 0, 0);
  ShowProgress();
  cancel_->show();
  poll_.start();
}

void TRunStatus::RunsEnded() {
  poll_.stop();
  progress_->hide();
  cancel_->hide();
  platform::ReportProgress(platform::RunStage::Idle, 0, 0);
}

void TRunStatus::ShowSummary(const TRunSummary& summary, const QString& note) {
  text_->setText(RunSummaryText(summary, note));
}

void TRunStatus::ShowCancelled() { text_->setText(kRunCancelledText); }

void TRunStatus::ShowFailed() { text_->setText(kRunFailedText); }

void TRunStatus::ShowProgress() {
  const platform::RunProgress progress = platform::CurrentProgress();
  text_->setText(RunProgressText(progress) + QChar(0x2026));
  const bool known = progress.Total > 0;
  if (known) progress_->setValue(static_cast<int>(100 * std::min(progress.Done, progress.Total) / progress.Total));
  progress_->setVisible(known);
}
