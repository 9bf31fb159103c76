// The recorder's application object: the command line given, and the main
// loop's first step turned into the walk.

#include "tools/recordplaythrough/RecorderApp.h"

#include <utility>

namespace silva_record {

RecorderApp::RecorderApp(std::string commandLine, std::function<void(RecorderApp&)> walk)
    : mLine(std::move(commandLine)), mWalk(std::move(walk)) {}

void RecorderApp::ParseCommandLine() {
  SplitCommandLine(mLine);
  mCommandLineParsed = true;
}

bool RecorderApp::StepUntilUpdated() {
  if (mWalk) {
    // Taken first: the walk steps through this very function.
    const std::function<void(RecorderApp&)> walk = std::move(mWalk);
    mWalk = nullptr;
    walk(*this);
  }
  return GameApp::StepUntilUpdated();
}

bool RecorderApp::StepOneUpdate() {
  const int32_t before = mUpdateCount;
  while (mUpdateCount == before) {
    if (mShutdown.load()) return false;
    if (!GameApp::StepUntilUpdated()) {
      if (mShutdown.load()) return false;
      // Left for a reason other than the shut-down (a modal loop's end): on.
      mLeaveStepLoop = false;
    }
  }
  return true;
}

}  // namespace silva_record
