// Window messages: those handled at once, the deferred queue and the timer.

#include "app/AppBase.h"

namespace Orvo {

int64_t OrvoAppBase::HandleWindowMessage(const platform::Message& message) {
  mDeferredMessages.Queue(message);
  return 0;
}

bool OrvoAppBase::ProcessDeferredMessage() {
  platform::Message message;
  if (!mDeferredMessages.Take(&message)) return false;
  return !mDeferredMessages.IsEmpty();
}

void OrvoAppBase::OnActivate() {}

void OrvoAppBase::ClearKeyStates() {
  mCtrlDown = false;
  mAltDown = false;
}

}  // namespace Orvo
