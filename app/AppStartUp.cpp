// Start-up, the single-instance rule, shut-down and the exit path.

#include "app/AppBase.h"

#include <cstdlib>

namespace Orvo {

void OrvoAppBase::StartUp(bool fullScreen) {
  (void)fullScreen;
  mMainThreadId = std::this_thread::get_id();
  if (mShutdown) return;
  mStartUpDone = true;
}

void OrvoAppBase::NotifyRunningInstance() {}

void OrvoAppBase::Shutdown() {
  if (mShutdown) return;
  mShutdown = true;
  mLeaveStepLoop = true;
}

void OrvoAppBase::RestoreDesktopResolution() { mDesktopModeChange = false; }

void OrvoAppBase::ExitApplication(int32_t exitCode) {
  RestoreDesktopResolution();
  std::exit(exitCode);
}

}  // namespace Orvo
