// Run, and the loading and cursor threads.

#include "app/AppBase.h"

namespace Orvo {

void OrvoAppBase::Run() {
  if (mShutdown) return;
}

void OrvoAppBase::StartLoadingThread() {}

void OrvoAppBase::WaitForLoadingThread() {
  if (mLoadingThread.joinable()) mLoadingThread.join();
}

void OrvoAppBase::StartCursorThread() {}

}  // namespace Orvo
