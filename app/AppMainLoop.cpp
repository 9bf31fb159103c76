// The main loop: message passes, fixed update steps, drawing and presenting.

#include "app/AppBase.h"

#include "app/Widget.h"
#include "app/WidgetManager.h"

namespace Orvo {

bool OrvoAppBase::StepFrame(bool allowSleep) {
  (void)allowSleep;
  return true;
}

void OrvoAppBase::UpdateFrames() { ++mUpdateCount; }

bool OrvoAppBase::TryUpdateFrames() {
  UpdateFrames();
  return true;
}

void OrvoAppBase::UpdateFraction(double fraction) { (void)fraction; }

bool OrvoAppBase::DrawFrame() { return false; }

void OrvoAppBase::PresentScreen(const IntRect* rect) { (void)rect; }

void OrvoAppBase::MainLoop() {}

bool OrvoAppBase::PumpAndStep(bool* updated) {
  if (updated) *updated = false;
  return !mShutdown;
}

bool OrvoAppBase::StepUntilUpdated() { return false; }

void OrvoAppBase::DeferWidgetDelete(Widget* widget) { mDeferredDeletes.emplace_back(mStepDepth, widget); }

void OrvoAppBase::DeleteQueuedWidgets() {}

void OrvoAppBase::AccumulateElapsedTime() {}

void OrvoAppBase::ResetElapsedTime() { mElapsedAcc = 0; }

void OrvoAppBase::UpdateIdleState(uint32_t now) { (void)now; }

}  // namespace Orvo
