#include "platform/run_progress.h"

namespace platform {
namespace {
RunProgress gProgress;
}

void ReportProgress(RunStage stage, int64_t done, int64_t total) {
  gProgress.Stage = stage;
  gProgress.Done = done;
  gProgress.Total = total;
}

RunProgress CurrentProgress() { return gProgress; }

}  // namespace platform
