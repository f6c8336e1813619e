/*
 * Stores the latest report in one process-wide record, then passes it to the listener if one is
 * installed.
 */
#include "platform/run_progress.h"

namespace platform {
namespace {
RunProgress gProgress;
ProgressListener gListener = nullptr;
}  // namespace

void ReportProgress(RunStage stage, int64_t done, int64_t total) {
  gProgress.Stage = stage;
  gProgress.Done = done;
  gProgress.Total = total;
  // The listener gets the shared record by reference, so the next report overwrites it.
  if (gListener) gListener(gProgress);
}

RunProgress CurrentProgress() { return gProgress; }

ProgressListener SetProgressListener(ProgressListener listener) {
  ProgressListener previous = gListener;
  gListener = listener;
  return previous;
}

}  // namespace platform
