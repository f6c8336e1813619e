// Where a long run has got to, for the window's status bar.
//
// The computations report their stage and how far they are (cheaply: a few
// stores) at the same places where they call ProcessMessages(); the window's
// message pump reads the latest report when it handles events. Nothing else
// depends on it, and without a window nobody reads it.
#pragma once

#include <cstdint>

namespace platform {

enum class RunStage { Idle, Reading, Triangulating, BuildingMesh, Tracing, Drawing };

struct RunProgress {
  RunStage Stage = RunStage::Idle;
  int64_t Done = 0;   // points inserted, levels traced, ...
  int64_t Total = 0;  // out of this many; 0 when unknown
};

void ReportProgress(RunStage stage, int64_t done, int64_t total);
RunProgress CurrentProgress();

}  // namespace platform
