// Where a long run has got to, for the window's status bar.
//
// The computations report their stage and how far they are (cheaply: a few
// stores) at the same places where they call ProcessMessages(), and wherever
// a stage begins. The window reads the latest report when its message pump
// handles events, and is told of each report as it is made (a listener), so
// that it can show a stage that handles no events at all, such as reading
// the grid or drawing. Without a window nobody reads it.
#pragma once

#include <cstdint>

namespace platform {

enum class RunStage { Idle, ReadingFile, Reading, Triangulating, BuildingMesh, Tracing, Drawing };

struct RunProgress {
  RunStage Stage = RunStage::Idle;
  int64_t Done = 0;   // points inserted, levels traced, ...
  int64_t Total = 0;  // out of this many; 0 when unknown
};

void ReportProgress(RunStage stage, int64_t done, int64_t total);
RunProgress CurrentProgress();

// Called with every report, in the reporting thread, after it is stored;
// it must be quick. Installs listener (nullptr for none), returns the
// previous one.
using ProgressListener = void (*)(const RunProgress& progress);
ProgressListener SetProgressListener(ProgressListener listener);

}  // namespace platform
