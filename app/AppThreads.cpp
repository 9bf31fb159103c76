// Run, and the two worker threads: the loading thread that runs the derived
// class's loading work beside the main loop, and the cursor thread that keeps
// the drawn cursor moving while the main thread is late drawing.
#include <cstdio>

#include "app/AppBase.h"
#include "app/settings/Registry.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/Process.h"
#include "platform/system/ThreadPriority.h"
#include "platform/window/Window.h"
#include "render/display/DDInterface.h"

namespace Orvo {
namespace {

constexpr int kCursorThreadPassMs = 10;

}  // namespace

void OrvoAppBase::Run() {
  if (mShutdown.load()) {
    // A loading thread started before the shut-down may still be working on
    // this object; the caller deletes it once we return.
    WaitForLoadingThread();
    return;
  }
  StartCursorThread();
  if (mStartLoadingOnRun) StartLoadingThread();

  if (mMainWindow != nullptr) {
    mMainWindow->Show(platform::SW_SHOW);
    mMainWindow->Raise();
  }

  const uint32_t start = platform::TickMs();
  mInMainLoop = true;
  mLastInputTick = start;
  mLastTimerTick = start;

  MainLoop();

  DeleteQueuedWidgets();
  mInMainLoop = false;
  WaitForLoadingThread();

  platform::DebugOutput(FormatRunStatistics(platform::TickMs() - start).c_str());

  PostRun();
  WriteSettings();
  // The store saves in batches: the run's settings are on disk when it returns.
  FlushRegistryStore();
}

void OrvoAppBase::StartLoadingThread() {
  if (mLoadingStarted.load()) return;
  mYieldToLoading = true;
  platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
  mLoadingStarted = true;
  mLoadingThread = std::thread([this] { LoadingThreadMain(); });
}

void OrvoAppBase::LoadingThreadMain() {
  LoadingThreadProc();
  char line[64];
  std::snprintf(line, sizeof line, "Resource Loading Time: %d\r\n",
                static_cast<int>(platform::TickMs() - mTimeLoaded));
  platform::DebugOutput(line);
  mLoadingDone = true;
  WakeMainLoop();
}

void OrvoAppBase::WaitForLoadingThread() {
  if (!mLoadingThread.joinable()) return;
  // The loading thread itself (a derived class may shut down from there)
  // cannot wait for itself; its owner waits later.
  if (mLoadingThread.get_id() == std::this_thread::get_id()) return;
  mLoadingThread.join();
}

void OrvoAppBase::StartCursorThread() {
  if (mCursorThreadRunning.load()) return;
  mCursorThreadRunning = true;
  platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
  mCursorThread = std::thread([this] { CursorThreadMain(); });
}

void OrvoAppBase::StopCursorThread() {
  mCursorThreadStop = true;
  WakeCursorThread();
  if (mCursorThread.joinable() && mCursorThread.get_id() != std::this_thread::get_id()) mCursorThread.join();
}

void OrvoAppBase::CursorThreadMain() {
  platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
  int32_t lastX = 0;
  int32_t lastY = 0;
  while (!mShutdown.load() && !mCursorThreadStop.load()) {
    int32_t x = 0;
    int32_t y = 0;
    CursorSourcePosition(&x, &y);
    bool moved = false;
    DDInterface* display = mDisplay.get();
    if (display != nullptr) {
      if (mDrawCount.load() > 0) {
        lastX = display->GetDrawnCursorX();
        lastY = display->GetDrawnCursorY();
      }
      if (x != lastX || y != lastY) {
        // The display takes the position under its lock and draws the cursor
        // there at its next present, however late the main thread is.
        display->SetCursorPos(x, y);
        lastX = x;
        lastY = y;
        moved = true;
      }
    }
    // While the pointer moves the thread follows it every pass on its own,
    // however late the main thread is; once it stands still the thread
    // sleeps until the main loop sees it move again. Real time, not the
    // program's clock: a test's fake clock must not be moved by this thread.
    if (moved) {
      platform::SleepMilliseconds(kCursorThreadPassMs);
      continue;
    }
    std::unique_lock<std::mutex> lock(mCursorWakeMutex);
    mCursorWake.wait(lock, [this] { return mCursorWakePending || mShutdown.load() || mCursorThreadStop.load(); });
    mCursorWakePending = false;
  }
  mCursorThreadRunning = false;
}

void OrvoAppBase::CursorSourcePosition(int32_t* x, int32_t* y) const {
  *x = 0;
  *y = 0;
  if (mPlayingDemo) {
    *x = mDemoMouseX.load();
    *y = mDemoMouseY.load();
  } else if (mMainWindow != nullptr) {
    mMainWindow->GetPointer(x, y);
  }
}

void OrvoAppBase::WakeCursorThread() {
  {
    std::lock_guard<std::mutex> lock(mCursorWakeMutex);
    mCursorWakePending = true;
  }
  mCursorWake.notify_one();
}

}  // namespace Orvo
