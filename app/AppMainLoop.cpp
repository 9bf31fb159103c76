// The main loop: pumping the window, one deferred message per pass, fixed
// update steps with catch-up, drawing and presenting, sleeping what is left,
// deferred widget deletion, idle detection, developer overlays and the run
// statistics.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "app/AppBase.h"
#include "app/SceneServices.h"
#include "app/demo/DemoEvents.h"
#include "app/sound/music/MusicInterface.h"
#include "app/sound/SoundManager.h"
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/Timing.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/ScreenSaver.h"
#include "platform/system/ThreadPriority.h"
#include "platform/window/Window.h"
#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/font/SysFont.h"
#include "render/graphics/Graphics.h"

namespace Orvo {
namespace {

constexpr uint32_t kIdleCheckMs = 1000;
constexpr uint32_t kScreenSaverReadMs = 10000;
constexpr uint32_t kPresentAtLeastMs = 1000;
constexpr double kMaxElapsedOwedMs = 200.0;
constexpr int32_t kOverlayWidth = 50;
constexpr int32_t kAnsiCharSet = 0;

// Makes an overlay image (and its font) on first use; false without a display.
bool PrepareOverlay(DDInterface* display, FontServices* fontServices, std::unique_ptr<DDImage>& image,
                    std::unique_ptr<SysFont>& font) {
  if (display == nullptr) return false;
  if (!font) font = std::make_unique<SysFont>(fontServices, "Tahoma", 8, kAnsiCharSet);
  if (!image) {
    image = std::make_unique<DDImage>(display);
    image->Create(kOverlayWidth, font->GetHeight() + 4);
  }
  return true;
}

void DrawOverlayText(DDImage* image, SysFont* font, const char* text) {
  Graphics g(image);
  g.SetColorArgb(255, 0, 0, 0);
  g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
  g.SetFont(font);
  g.SetColorArgb(255, 255, 255, 255);
  const std::string narrow(text);
  g.DrawString(std::wstring(narrow.begin(), narrow.end()), 2, font->GetAscent());
}

}  // namespace

void OrvoAppBase::MainLoop() {
  while (!mShutdown.load()) {
    mLeaveStepLoop = false;
    StepUntilUpdated();
  }
}

bool OrvoAppBase::StepUntilUpdated() {
  for (;;) {
    bool updated = false;
    if (!PumpAndStep(&updated)) return false;
    if (updated) return true;
  }
}

bool OrvoAppBase::PumpAndStep(bool* updated) {
  if (updated != nullptr) *updated = false;
  if (mLeaveStepLoop) return false;
  if (mStepState == 3) mStepState = 0;
  ++mStepDepth;

  if (mStepState == 0) {
    PumpWindowMessages();
    ProcessDemoEvents();
    if (!ProcessDeferredMessage()) mStepState = 1;
    --mStepDepth;
    return true;
  }
  if (mStepMode == 2) {
    platform::SleepMs(static_cast<uint32_t>(std::max(mFrameTime, 0)));
    --mStepDepth;
    mStepState = 3;
    return true;
  }
  if (mStepMode == 1) {
    mStepMode = 2;
    TryUpdateFrames();
    UpdateFraction(1.0);
    DrawFrame();
    --mStepDepth;
    return true;
  }
  const int32_t before = mUpdateCount;
  StepFrame(true);
  if (updated != nullptr) *updated = mUpdateCount != before;
  --mStepDepth;
  return true;
}

void OrvoAppBase::PumpWindowMessages() {
  if (mMainWindow != nullptr) mMainWindow->PumpMessages();
  if (mCursorThreadRunning.load()) {
    int32_t x = 0;
    int32_t y = 0;
    CursorSourcePosition(&x, &y);
    if (x != mCursorWakeX || y != mCursorWakeY) {
      mCursorWakeX = x;
      mCursorWakeY = y;
      WakeCursorThread();
    }
  }
  // A second start of the program asked us to come to the front.
  if (mInstanceLock.PollNotifications() > 0) HandleNotifyMessage(0, 0);
}

// Runs the updates owed after one that ran: the extra updates when one step
// is worth more than one update, then the fractional update.
void OrvoAppBase::RunExtraUpdates(float updatesPerStep) {
  mUpdateFractionAcc += updatesPerStep - 1.0;
  DeleteQueuedWidgets();
  while (mUpdateFractionAcc >= 1.0) {
    ProcessDemoEvents();
    ++mCatchUpCount;
    if (!TryUpdateFrames()) break;
    DeleteQueuedWidgets();
    mUpdateFractionAcc -= 1.0;
  }
  UpdateFraction(updatesPerStep);
  DeleteQueuedWidgets();
}

bool OrvoAppBase::StepFrame(bool allowSleep) {
  if (mShutdownRequested.load()) Shutdown();

  const bool vsynced = !mPlayingDemo && mVsyncUpdates && !mLastDrawEmpty && !mVsyncBroken &&
                       (!mPhysWindowed || (mWaitForVSync && !mSoftVSyncWait));
  double stepLength = 0.0;
  float updatesPerStep = 1.0f;
  if (mVsyncUpdates && mRefreshRate > 0 && mFrameTime > 0) {
    stepLength = (1000.0 / mRefreshRate) / mSpeed;
    updatesPerStep = 1000.0f / static_cast<float>(mFrameTime * mRefreshRate);
  } else {
    stepLength = mFrameTime / mSpeed;
  }

  // Demo playback jumping ahead: updates run unpaced, drawing once a second.
  while (mPlayingDemo && (mUpdateCount < mDemoJumpTarget || mDemoFastForward)) {
    if (!mDemoMutedForJump && !mDemoStepDraw) {
      mDemoMutedForJump = true;
      Mute(true);
    }
    if (!mJumpDrawTickSet) {
      mJumpDrawTick = platform::TickMs();
      mJumpDrawTickSet = true;
    }
    ResetElapsedTime();
    const int32_t before = mUpdateCount;
    if (TryUpdateFrames()) RunExtraUpdates(updatesPerStep);
    if (mUpdateCount == before) {
      // Waiting for the demo events of this update: the next pass pumps and
      // feeds them. Waiting for the loading thread, the pass gives it time.
      if (DemoWaitsForLoading() && allowSleep) platform::SleepMs(1);
      mStepState = 3;
      return true;
    }
    const uint32_t now = platform::TickMs();
    if (now - mJumpDrawTick >= 1000u || mDemoStepDraw) {
      mDemoStepDraw = false;
      mJumpDrawTick = now;
      DrawFrame();
      mStepState = 3;
      return true;
    }
  }
  if (mDemoMutedForJump) {
    mDemoMutedForJump = false;
    if (GetSoundManager() != nullptr) GetSoundManager()->StopAllSounds();
    Unmute(true);
  }

  if (mPaused || mSpeed <= 0.0) {
    // The step is over: the next pass pumps the window again, after a step's
    // wait, so a paused program does not spin on an empty queue.
    mStepState = 3;
    DeleteQueuedWidgets();
    if (allowSleep) platform::SleepMs(static_cast<uint32_t>(std::max(mFrameTime, 1)));
    return true;
  }

  const uint32_t now = platform::TickMs();
  uint32_t slept = 0;
  if (!vsynced) AccumulateElapsedTime();
  mRestOwedMs = 0;

  bool stepDone = true;  // false: go on to the throttle without the draw-or-sleep pass
  bool capped = false;
  if (mStepState == 1) {
    ++mCatchUpCount;
    capped = mCatchUpCount >= static_cast<int32_t>(std::ceil(mSpeed * 10.0)) && mLoadingCompleted.load();
    if (!capped) {
      bool due = true;
      if (vsynced && mNeedDraw) {
        due = mElapsedAcc >= static_cast<double>(static_cast<int32_t>(stepLength * 0.75));
      } else if (!vsynced) {
        due = mElapsedAcc >= stepLength;
      }
      if (due) {
        if (!mPlayingDemo && mSpeed == 1.0) CheckUpdatesTooFast(now);
        if (TryUpdateFrames()) {
          mStepState = 2;
          if (!vsynced && CanRest()) {
            // Woken from a rest with nothing to draw: the updates owed run
            // in this pass instead of one pass (and one pump) each.
            mStepState = 3;
            RunQuietUpdates(stepLength, updatesPerStep);
          }
        } else {
          // Nothing may run now (idle, or a demo waiting for its events):
          // end the step so that the next pass pumps the window again.
          if (DemoWaitsForLoading() && allowSleep) platform::SleepMs(1);
          mStepState = 3;
        }
        mNeedDraw = true;
        stepDone = false;
      }
    }
  } else if (mStepState == 2) {
    mStepState = 3;
    RunExtraUpdates(updatesPerStep);
    mElapsedAcc -= stepLength;
    if (vsynced) mElapsedAcc = std::max(mElapsedAcc - static_cast<double>(0.2f), 0.0);
    stepDone = false;
  }

  if (stepDone) {
    mStepState = 3;
    // A run of updates that reached the cap draws at once.
    const uint32_t drawDelay = mNeedDraw && !capped ? DrawDelayMs(now) : 0;
    mCatchUpCount = 0;
    if (mNeedDraw && drawDelay == 0) {
      DrawFrame();
    } else {
      // A frame put off waits for the next update, not for a wake of its own.
      const int32_t wait = static_cast<int32_t>(stepLength - mElapsedAcc);
      if (wait > 0) {
        if (!allowSleep) return false;
        ++mSleepCount;
        if (CanRest() && !mNeedDraw) {
          ++mRestCount;
          // At most the updates one run may catch up before it draws.
          const double runMs = stepLength * (std::ceil(mSpeed * 10.0) - 1.0) - mElapsedAcc;
          double restMs = std::max(static_cast<double>(wait), std::min(runMs, static_cast<double>(kRestMs)));
          // Widgets that tell when they next change have the rest last until
          // the update that changes them is due, sooner or later than the
          // usual rest.
          const int32_t still = UpdatesUntilChange();
          if (still != kChangeUnknown) {
            const double untilChange =
                std::min(stepLength * (static_cast<double>(still) + 1.0), static_cast<double>(kLongestRestMs)) -
                mElapsedAcc;
            restMs = std::max(static_cast<double>(wait), untilChange);
            mRestOwedMs = restMs;
            mQuietUntilUpdate = mUpdateCount + static_cast<int32_t>(std::ceil(restMs / stepLength));
          }
          RestUntilWoken(static_cast<uint32_t>(restMs));
        } else {
          platform::SleepMs(static_cast<uint32_t>(wait));
          slept = static_cast<uint32_t>(wait);
        }
      }
    }
  }

  // While the loading thread works, leave it about twice our working time.
  if (mYieldToLoading) {
    int64_t extra =
        2 * static_cast<int64_t>(static_cast<uint32_t>(platform::TickMs() - slept - now)) - static_cast<int64_t>(slept);
    if (extra > 250) extra = 250;
    if (extra >= 0) {
      if (!allowSleep) return false;
      platform::SleepMs(static_cast<uint32_t>(extra));
    }
  }

  DeleteQueuedWidgets();
  return true;
}

void OrvoAppBase::RunQuietUpdates(double stepLength, float updatesPerStep) {
  const int32_t cap = static_cast<int32_t>(std::ceil(mSpeed * 10.0));
  for (;;) {
    RunExtraUpdates(updatesPerStep);
    mElapsedAcc -= stepLength;
    if (mElapsedAcc < stepLength || !CanRest() || (mWidgetManager && mWidgetManager->mDirty)) break;
    // A rest the widgets asked for runs all it owes: they said nothing changes.
    if (++mCatchUpCount >= cap && mLoadingCompleted.load() && mUpdateCount >= mQuietUntilUpdate) break;
    if (!TryUpdateFrames()) break;
  }
}

uint32_t OrvoAppBase::DrawDelayMs(uint32_t now) const {
  // Frames that come faster than the display shows them are drawn for
  // nothing: while the picture changes every update, frames follow the
  // refresh period and the updates between them keep their own pace. A
  // replay and a recording draw after every update as they always did.
  if (mPlayingDemo || mRecordingDemo || mVsyncUpdates || mStepMode != 0 || mFrameTime <= 0 || mRefreshRate <= 0)
    return 0;
  // A quiet screen draws at once: most likely there is nothing to draw.
  if (mRefreshRate * mFrameTime >= 1000 || mQuietUpdates >= kQuietUpdatesBeforeRest) return 0;
  const uint32_t period = static_cast<uint32_t>(1000 / mRefreshRate);
  const uint32_t since = now - mLastPresentTick;
  return since < period ? period - since : 0;
}

bool OrvoAppBase::CanRest() const {
  // Demo playback keeps its pace, the step keys their single steps; while
  // the loading thread runs, its bar moves, and once it is done the next
  // update completes the loading.
  return mQuietUpdates >= kQuietUpdatesBeforeRest && mMainWindow != nullptr && !mPlayingDemo && mStepMode == 0 &&
         !mYieldToLoading && !(mLoadingDone.load() && !mLoadingCompleted.load());
}

int32_t OrvoAppBase::UpdatesUntilChange() {
  if (!mWidgetManager || mMinimized) return kChangeUnknown;
  if (GetMusicInterface() != nullptr && GetMusicInterface()->IsFading()) return kChangeUnknown;
  return mWidgetManager->UpdatesUntilChangeAll();
}

void OrvoAppBase::NoteDrawnChange() {
  const int32_t still = UpdatesUntilChange();
  if (still == kChangeUnknown || still == kChangeNext) mQuietUpdates = 0;
}

void OrvoAppBase::RestUntilWoken(uint32_t ms) {
  if (&platform::CurrentClock() != &platform::SystemClock()) {
    platform::SleepMs(ms);
    return;
  }
  mMainWindow->WaitForMessages(ms);
}

void OrvoAppBase::WakeMainLoop() {
  if (mMainWindow != nullptr) mMainWindow->Wake();
}

// Updates that come too fast for the display's refresh rate mean the
// refresh rate cannot be trusted for pacing.
void OrvoAppBase::CheckUpdatesTooFast(uint32_t now) {
  if (mFrameTime <= 0) return;
  ++mVsyncTestUpdates;
  if (mVsyncTestUpdates < (mFrameTime + 999) / mFrameTime) return;
  if (now - static_cast<uint32_t>(mVsyncTestTick) <= 800u) {
    ++mVsyncBrokenCount;
    if (mVsyncBrokenCount >= 3) mVsyncBroken = true;
  } else {
    mVsyncBrokenCount = 0;
  }
  mVsyncTestTick = static_cast<int32_t>(now);
  mVsyncTestUpdates = 0;
}

void OrvoAppBase::AccumulateElapsedTime() {
  const uint32_t t = platform::TickMs();
  if (mLastElapsedTime != 0) {
    mElapsedAcc = std::min(mElapsedAcc + static_cast<double>(t - mLastElapsedTime), kMaxElapsedOwedMs + mRestOwedMs);
  }
  mLastElapsedTime = t;
}

void OrvoAppBase::ResetElapsedTime() {
  mElapsedAcc = 0.0;
  mLastElapsedTime = platform::TickMs();
}

// The loading thread has finished: back to normal priority, and the derived
// class hears of it on this thread.
void OrvoAppBase::CompleteLoading() {
  platform::SetCurrentThreadPriority(platform::ThreadPriority::Normal);
  mLoadingCompleted = true;
  mYieldToLoading = false;
  LoadingThreadCompleted();
}

bool OrvoAppBase::TryUpdateFrames() {
  if (mIdle) {
    const uint32_t now = platform::TickMs();
    if (now - mTryUpdateIdleTick > kIdleCheckMs) {
      mTryUpdateIdleTick = now;
      UpdateIdleState(now);
    }
    return false;
  }
  if (mPlayingDemo) {
    if (mLoadingDone.load() && !mLoadingCompleted.load() && mDemoLoadingDone) CompleteLoading();
    if (mLoadingCompleted.load() != mDemoLoadingDone) return false;
    if (DemoEventDueAt(mUpdateCount)) return false;
  } else if (mLoadingDone.load() && !mLoadingCompleted.load()) {
    CompleteLoading();
    if (mRecordingDemo) RecordDemoLoadingDone();
  }
  UpdateFrames();
  return true;
}

bool OrvoAppBase::DemoEventDueAt(int32_t update) const { return update == mLastDemoEventUpdate; }

bool OrvoAppBase::DemoWaitsForLoading() const {
  return mPlayingDemo && mLoadingCompleted.load() != mDemoLoadingDone;
}

void OrvoAppBase::RecordDemoLoadingDone() { RecordDemoEvent(DemoEvent::Command(DemoCommand::LoadingDone)); }

void OrvoAppBase::UpdateFrames() {
  ++mUpdateCount;
  ++mQuietUpdates;
  if (!mMinimized && mWidgetManager) mWidgetManager->UpdateFrame();
  if (GetMusicInterface() != nullptr) GetMusicInterface()->Update();
  PurgeUnusedSharedImages();
}

void OrvoAppBase::UpdateFraction(double fraction) {
  if (mVsyncUpdates && !mMinimized && mWidgetManager) {
    mWidgetManager->UpdateFrameFraction(static_cast<float>(fraction));
  }
}

bool OrvoAppBase::DrawFrame() {
  if (mDisplayLost) {
    PresentScreen(nullptr);
    mLastDrawEmpty = true;
    mNeedDraw = false;
    return false;
  }
  if (mShowStatistics) {
    if (mStatisticsMode == 0) {
      DrawFpsOverlay();
    } else if (mStatisticsMode == 1 && mWidgetManager) {
      DrawMousePosOverlay(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
    }
    if (mPlayingDemo) DrawDemoTimeOverlay();
  }

  const uint32_t now = platform::TickMs();
  if (now - mDrawIdleTick > kIdleCheckMs) {
    mDrawIdleTick = now;
    UpdateIdleState(now);
  }
  if (mIdle) {
    mLastDrawEmpty = true;
    mNeedDraw = false;
    return false;
  }

  // The scene's overlay (the drawn cursor, its tooltip) lies over the last
  // picture; before it is drawn elsewhere or again, every widget draws the
  // picture under it anew. A replay draws it where its own pointer is, not
  // where the cursor thread last got to, so its pictures are the same on
  // every run.
  int32_t overlayX = 0;
  int32_t overlayY = 0;
  if (mPlayingDemo) {
    overlayX = mDemoMouseX.load();
    overlayY = mDemoMouseY.load();
  } else if (mDisplay) {
    overlayX = mDisplay->GetDrawnCursorX();
    overlayY = mDisplay->GetDrawnCursorY();
  }
  const bool pointerOver = PointerOverPicture(overlayX, overlayY);
  // The pointer came onto the picture or left it: the drawn cursor shows or
  // goes, over a picture drawn anew.
  if (pointerOver != mOverlayPointerOver && mWidgetManager) mWidgetManager->MarkAllDirty();
  const bool timedPresent = now - mLastPresentTick >= kPresentAtLeastMs;
  // Widgets that tell only before a draw pass whether their picture changed
  // tell now, so the test below sees them.
  if (mWidgetManager) mWidgetManager->SettleChanges();
  // A change of the widgets' own, not the overlay's redraw of what lies
  // under it: only that keeps the loop from resting.
  const bool changed = mWidgetManager && mWidgetManager->mDirty;
  if (DrawsChangedRows()) return DrawFrameChangedRows(now, overlayX, overlayY, pointerOver, timedPresent, changed);
  mFrameLastValid = false;
  if (mOverlayDrawn && mWidgetManager &&
      (overlayX != mOverlayX || overlayY != mOverlayY || mWidgetManager->mDirty || timedPresent || mForceDraw)) {
    mWidgetManager->MarkAllDirty();
  }

  mDrawing = true;
  const bool drawn = mWidgetManager ? mWidgetManager->DrawScreen() : false;
  mDrawing = false;

  const bool wanted = drawn || timedPresent || mForceDraw;
  const bool early = static_cast<int32_t>(now - mNextDrawTick.load()) < 0;
  if (!wanted || early) {
    mLastDrawEmpty = true;
    mNeedDraw = false;
    return false;
  }

  ++mDrawCount;
  mLastDrawEmpty = false;
  if (drawn && changed) NoteDrawnChange();
  mDrawTime += static_cast<int32_t>(platform::TickMs() - now);

  DDImage* screen = mDisplay ? mDisplay->GetScreenImage() : nullptr;
  if (mShowStatistics && screen != nullptr && mStatsImage) {
    Graphics g(screen);
    const int32_t x = mWidth - mStatsImage->GetWidth() - 10;
    const int32_t y = mHeight - mStatsImage->GetHeight() - 10;
    g.DrawImage(mStatsImage.get(), x, y);
    if (mPlayingDemo && mDemoTimeImage) {
      g.DrawImage(mDemoTimeImage.get(), mWidth - mDemoTimeImage->GetWidth() - 10,
                  mHeight - mStatsImage->GetHeight() - mDemoTimeImage->GetHeight() - 15);
    }
  }
  if (screen != nullptr) {
    Graphics g(screen);
    DrawDebugConsole(g);
    mOverlayDrawn = DrawSceneOverlay(g, static_cast<float>(overlayX), static_cast<float>(overlayY), pointerOver);
    mOverlayX = overlayX;
    mOverlayY = overlayY;
    mOverlayPointerOver = pointerOver;
    DrawDemoDialog(&g);
  }

  FinishPresent(now);
  return true;
}

void OrvoAppBase::FinishPresent(uint32_t now) {
  if (mWaitForVSync && mPhysWindowed && mSoftVSyncWait && mDisplay) {
    const uint32_t period = mDisplay->GetMillisPerRefresh();
    const uint32_t since = platform::TickMs() - mLastPresentTick;
    if (since < period) platform::SleepMs(period - since);
  }

  mLastPresentTick = platform::TickMs();
  PresentScreen(nullptr);
  AccumulateElapsedTime();
  const uint32_t end = platform::TickMs();
  if (mDrawCount.load() == 1) {
    char line[64];
    std::snprintf(line, sizeof line, "First Frame Time: %d\r\n", static_cast<int>(end - mTimeLoaded));
    platform::DebugOutput(line);
  }
  mLastPresentTime = static_cast<int32_t>(end - mLastPresentTick);

  if (mLoadingStarted.load() && !mLoadingDone.load()) {
    // While loading, presents are spaced by at least 50 ms.
    const uint32_t spent = std::max<uint32_t>(end - now, 15u);
    uint32_t next = mNextDrawTick.load() + spent + 35u;
    if (static_cast<int32_t>(next - end) <= 0) next = end;
    mNextDrawTick = next;
  } else {
    mNextDrawTick = end;
  }

  mNeedDraw = false;
  mForceDraw = false;
}

void OrvoAppBase::PresentScreen(const IntRect* rect) {
  if (mDrawing || mShutdown.load() || mIdle || !mDisplay) return;
  if (mDisplay->Present(rect)) {
    if (mDisplayLost) {
      mDisplayLost = false;
      mLostRetryTick = 0;
    }
    return;
  }

  gD3DRenderTargetFailed = false;
  mDisplayLost = true;
  if (mMinimized || IsMainWindowMinimized()) return;
  const uint32_t now = platform::TickMs();
  if (!mActive && !(now - mLostRetryTick > 1000u && mPhysWindowed)) return;
  mLostRetryTick = now;
  if (mWidgetManager) mWidgetManager->mImage = nullptr;

  if (mWindowed && WorkAreaRefusesWindow()) {
    if (mFullScreenRefused) {
      ShowErrorWide(GetUiString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
      Shutdown();
    } else {
      mWindowedRefused = true;
      SwitchScreenModeTo(false);
    }
    return;
  }

  const int32_t result = InitDisplay();
  if (mWindowed && result == RESULT_INVALID_COLORDEPTH) {
    if (mActive) {
      SwitchScreenModeTo(false);
      mWindowedRefused = true;
    }
  } else if (result == RESULT_3D_FAIL) {
    Set3DAcceleration(false, true);
  } else if (result == RESULT_OK) {
    ReInitImages();
    if (mWidgetManager) {
      mWidgetManager->mImage = mDisplay->GetScreenImage();
      mWidgetManager->MarkAllDirty();
    }
  }
}

bool OrvoAppBase::IsMainWindowMinimized() const {
  return mMainWindow != nullptr && mMainWindow->GetPlacement().mShowCmd == platform::SW_SHOWMINIMIZED;
}

void OrvoAppBase::DeferWidgetDelete(Widget* widget) {
  if (widget != nullptr) mDeferredDeletes.emplace_back(mStepDepth, widget);
}

void OrvoAppBase::DeleteQueuedWidgets() {
  // Take the due records out first: a destructor may queue further widgets.
  std::list<std::pair<int32_t, Widget*>> due;
  for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();) {
    auto next = std::next(it);
    if (it->first >= mStepDepth) due.splice(due.end(), mDeferredDeletes, it);
    it = next;
  }
  for (auto& record : due) delete record.second;
}

void OrvoAppBase::UpdateIdleState(uint32_t now) {
  if (!mPhysWindowed || mScreenSaverMode) return;
  if (!mScreenSaverReadOnce || now - mScreenSaverReadTick >= kScreenSaverReadMs) {
    mScreenSaverReadOnce = true;
    mScreenSaverReadTick = now;
    platform::ScreenSaverState state;
    mScreenSaverActive = mScreenSaverQuery(&state) && state.mActive;
    mIdleLimitMs = static_cast<uint32_t>(std::max(state.mTimeoutSeconds - 2, 1)) * 1000u;
    if (!mScreenSaverActive) mIdle = false;
  }
  uint32_t lastInput = 0;
  if (mLastInputQuery(&lastInput)) mLastInputTick = std::min(lastInput, now);
  if (!mScreenSaverActive) return;
  if (mIdle) {
    platform::ScreenSaverState state;
    const bool running = mScreenSaverQuery(&state) && state.mRunning;
    if (!running && now - mLastInputTick < mIdleLimitMs) {
      mIdle = false;
      if (mWidgetManager) mWidgetManager->MarkAllDirty();
    }
  } else if (now - mLastInputTick > mIdleLimitMs) {
    mIdle = true;
  }
}

// ---- Developer overlays ----

void OrvoAppBase::ResetFpsOverlay() {
  mFpsFrames = 0;
  mFpsShown = 0;
  mFpsRedrawNow = true;
}

void OrvoAppBase::DrawFpsOverlay() {
  ++mFpsFrames;
  bool redraw = false;
  if (!mFpsStopwatchRunning) {
    StopwatchStart();
    mFpsStopwatchRunning = true;
  }
  const double elapsed = StopwatchElapsedMs();
  if (elapsed >= 1000.0) {
    mFpsShown = static_cast<int32_t>(mFpsFrames * 1000 / elapsed + 0.5);
    StopwatchStart();
    mFpsFrames = 0;
    redraw = true;
  }
  if (!redraw && !mFpsRedrawNow) return;
  mFpsRedrawNow = false;
  if (!PrepareOverlay(mDisplay.get(), &mFontServices, mStatsImage, mStatsFont)) return;
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %d", mFpsShown);
  DrawOverlayText(mStatsImage.get(), mStatsFont.get(), text);
}

void OrvoAppBase::DrawMousePosOverlay(int32_t x, int32_t y) {
  if (!PrepareOverlay(mDisplay.get(), &mFontServices, mStatsImage, mStatsFont)) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", x, y);
  DrawOverlayText(mStatsImage.get(), mStatsFont.get(), text);
}

void OrvoAppBase::DrawDemoTimeOverlay() {
  const uint32_t now = platform::TickMs();
  const double interval = mSpeed > 0.0 ? 1000.0 / mSpeed : 1000.0;
  if (mDemoTimeImage && static_cast<double>(now - mDemoTimeTick) < interval) return;
  mDemoTimeTick = now;
  if (!PrepareOverlay(mDisplay.get(), &mFontServices, mDemoTimeImage, mDemoTimeFont)) return;
  const int64_t remaining = static_cast<int64_t>(mDemoLength - mUpdateCount) * mFrameTime;
  const int64_t hours = remaining / 3600000;
  const int64_t minutes = (remaining / 60000) % 60;
  const int64_t seconds = remaining / 1000 - (remaining / 60000) * 60;
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                static_cast<int>(seconds));
  DrawOverlayText(mDemoTimeImage.get(), mDemoTimeFont.get(), text);
}

std::string OrvoAppBase::FormatRunStatistics(uint32_t runMs) const {
  std::string out;
  char line[96];
  std::snprintf(line, sizeof line, "Seconds       = %g\r\n", static_cast<double>(runMs / 1000u));
  out += line;
  std::snprintf(line, sizeof line, "Sleep Count   = %d\r\n", mSleepCount);
  out += line;
  std::snprintf(line, sizeof line, "Update Count  = %d\r\n", mUpdateCount);
  out += line;
  std::snprintf(line, sizeof line, "Draw Count    = %d\r\n", mDrawCount.load());
  out += line;
  std::snprintf(line, sizeof line, "Draw Time     = %d\r\n", mDrawTime);
  out += line;
  std::snprintf(line, sizeof line, "Screen Blt    = %d\r\n", mLastPresentTime);
  out += line;
  const int64_t spent = static_cast<int64_t>(mDrawTime) + mLastPresentTime;
  if (spent > 0) {
    std::snprintf(line, sizeof line, "Avg FPS       = %d\r\n", static_cast<int>(mDrawCount.load() * 1000LL / spent));
    out += line;
  }
  return out;
}

}  // namespace Orvo
