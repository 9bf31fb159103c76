#pragma once

// An application object for tests: a headless main window, a fake clock,
// and a log of the updates and draws it runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "platform/system/FakeClock.h"
#include "platform/window/WindowHeadless.h"

namespace app_test {

class LoopApp : public Orvo::OrvoAppBase {
 public:
  void UpdateFrames() override {
    Orvo::OrvoAppBase::UpdateFrames();
    mLog += 'U';
    // One-shot: taken out before it runs, so that it may queue another.
    std::function<void()> hook = std::move(mOnNextUpdate);
    mOnNextUpdate = nullptr;
    if (hook) hook();
  }
  bool DrawFrame() override {
    mLog += 'D';
    return Orvo::OrvoAppBase::DrawFrame();
  }
  void PresentScreen(const Orvo::IntRect* rect) override {
    ++mPresents;
    mPresentedAt.push_back(mUpdateCount);
    // A present that waits for the display's refresh takes this long.
    if (mClock != nullptr) mClock->Advance(mPresentCostMs);
    Orvo::OrvoAppBase::PresentScreen(rect);
  }
  void PreShutdown() override { ++mPreShutdownCalls; }
  void RestUntilWoken(uint32_t ms) override {
    mLongestRestMs = std::max(mLongestRestMs, ms);
    Orvo::OrvoAppBase::RestUntilWoken(ms);
  }

  std::string mLog;
  int mPresents = 0;
  // The update count at each present, and the longest rest asked for.
  std::vector<int32_t> mPresentedAt;
  uint32_t mLongestRestMs = 0;
  int mPreShutdownCalls = 0;
  std::function<void()> mOnNextUpdate;
  platform::FakeClock* mClock = nullptr;
  uint32_t mPresentCostMs = 0;
};

inline platform::Window* MakeHeadlessWindow() { return new platform::WindowHeadless(); }

class LoopTest : public ::testing::Test {
 protected:
  LoopTest() { Reset(); }
  // A fresh application; the clock goes on.
  void Reset() {
    mApp.reset();
    mApp = std::make_unique<LoopApp>();
    mApp->mClock = &mClock;
  }

  platform::FakeClock mClock{100000};
  platform::ScopedClockSource mClockScope{&mClock};
  Orvo::ScopedMainWindowFactory mWindowFactory{&MakeHeadlessWindow};
  std::unique_ptr<LoopApp> mApp;
};

}  // namespace app_test
