// The fixed-step main loop under a fake clock: catching up after stalls, the
// caps on catching up, speed, the message pass, deferred deletion, presenting
// an unchanged screen, the too-fast test, and shutting down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"
#include "tests/app/AppTestSupport.h"

namespace Orvo {
namespace {

using app_test::LoopApp;
using app_test::LoopTest;

// Runs passes until the fake clock has been slept on (the loop has caught up
// and waits), or the pass limit is reached.
void RunUntilItSleeps(LoopApp& app, platform::FakeClock& clock, int limit = 1000) {
  const uint64_t slept = clock.SleptMs();
  for (int i = 0; i < limit && clock.SleptMs() == slept; ++i) app.PumpAndStep(nullptr);
}

TEST_F(LoopTest, StallOf35MsGivesThreeUpdatesThenADraw) {
  mApp->mLoadingCompleted = true;
  mApp->ResetElapsedTime();
  mClock.Advance(35);
  RunUntilItSleeps(*mApp, mClock);
  EXPECT_EQ(mApp->mLog, "UUUD");
  // The 5 ms left over are slept off before the next update.
  EXPECT_EQ(mClock.SleptMs(), 5u);
}

TEST_F(LoopTest, LongStallIsCaughtUpWithAtMostTwentyUpdates) {
  const struct {
    const char* name;
    bool loadingCompleted;
    double speed;
    const char* expected;
  } cases[] = {
      // Once loading is complete, at most 9 updates run in a row.
      {"loaded", true, 1.0, "UUUUUUUUUDUUUUUUUUUDUUD"},
      // Before that, nothing caps the run but the 200 ms owed.
      {"loading", false, 1.0, "UUUUUUUUUUUUUUUUUUUUD"},
      // Twice the speed: 5 ms steps, 19 in a row.
      {"speed 2", true, 2.0, "UUUUUUUUUUUUUUUUUUUDUUUUUUUUUUUUUUUUUUUDUUD"},
  };
  for (const auto& c : cases) {
    Reset();
    mApp->mLoadingCompleted = c.loadingCompleted;
    mApp->mSpeed = c.speed;
    mApp->ResetElapsedTime();
    mClock.Advance(5000);
    RunUntilItSleeps(*mApp, mClock);
    EXPECT_EQ(mApp->mLog, c.expected) << c.name;
  }
}

TEST_F(LoopTest, SpeedZeroStopsUpdatesButKeepsPumping) {
  mApp->mSpeed = 0.0;
  mApp->ResetElapsedTime();
  int pumpPasses = 0;
  for (int i = 0; i < 40; ++i) {
    mClock.Advance(10);
    const int32_t before = mApp->mStepState;
    mApp->PumpAndStep(nullptr);
    if (before == 0 || before == 3) ++pumpPasses;
  }
  EXPECT_EQ(mApp->mLog, "");
  EXPECT_EQ(mApp->mUpdateCount, 0);
  EXPECT_GE(pumpPasses, 20) << "every other pass pumps the window";
  // Each timing pass waits a step instead of spinning.
  EXPECT_GE(mClock.SleptMs(), 20u * static_cast<uint64_t>(mApp->mFrameTime));
}

TEST_F(LoopTest, MessagePassNeverRunsTiming) {
  mApp->mLoadingCompleted = true;
  mApp->ResetElapsedTime();
  mClock.Advance(100);
  mApp->mStepState = 0;
  bool updated = true;
  ASSERT_TRUE(mApp->PumpAndStep(&updated));
  EXPECT_FALSE(updated);
  EXPECT_EQ(mApp->mStepState, 1) << "an empty queue only moves on to the timing pass";
  EXPECT_EQ(mApp->mLog, "");
  ASSERT_TRUE(mApp->PumpAndStep(&updated));
  EXPECT_TRUE(updated) << "the next call runs the timing pass";
}

TEST_F(LoopTest, StepKeyRunsOneUpdateAndOneDrawThenWaits) {
  mApp->mLoadingCompleted = true;
  mApp->ResetElapsedTime();
  mApp->mStepMode = 1;
  mApp->mStepState = 1;
  mApp->PumpAndStep(nullptr);
  EXPECT_EQ(mApp->mLog, "UD");
  EXPECT_EQ(mApp->mStepMode, 2);
  const uint64_t slept = mClock.SleptMs();
  for (int i = 0; i < 10; ++i) mApp->PumpAndStep(nullptr);
  EXPECT_EQ(mApp->mLog, "UD") << "stepped: nothing more runs";
  EXPECT_EQ(mClock.SleptMs() - slept, 50u) << "every timing pass sleeps one frame time";
}

class DeleteWatch : public Widget {
 public:
  explicit DeleteWatch(int* deletions) : mDeletions(deletions) {}
  ~DeleteWatch() override { ++*mDeletions; }

 private:
  int* mDeletions;
};

TEST_F(LoopTest, WidgetQueuedBeforeAMessageBoxOutlivesTheBox) {
  int deleted = 0;
  int deletedDuringBox = -1;
  // An update queues a widget, then shows a message box whose own loop
  // steps the application; the box's passes must not delete it.
  mApp->mOnNextUpdate = [&] {
    mApp->DeferWidgetDelete(new DeleteWatch(&deleted));
    for (int i = 0; i < 20; ++i) {
      mClock.Advance(10);
      mApp->PumpAndStep(nullptr);
    }
    deletedDuringBox = deleted;
  };
  mApp->mLoadingCompleted = true;
  mApp->ResetElapsedTime();
  mClock.Advance(10);
  mApp->mStepState = 1;
  mApp->PumpAndStep(nullptr);
  EXPECT_EQ(deletedDuringBox, 0);
  EXPECT_EQ(deleted, 1) << "deleted once the outer step ends";
}

TEST_F(LoopTest, DeferredDeletesAtNestedDepths) {
  int a = 0;
  int b = 0;
  int c = 0;
  mApp->mStepDepth = 1;
  mApp->DeferWidgetDelete(new DeleteWatch(&a));
  mApp->mStepDepth = 3;
  mApp->DeferWidgetDelete(new DeleteWatch(&c));
  mApp->mStepDepth = 2;
  mApp->DeferWidgetDelete(new DeleteWatch(&b));
  mApp->mStepDepth = 3;
  mApp->DeleteQueuedWidgets();
  EXPECT_EQ(a + b + c, 1);
  EXPECT_EQ(c, 1);
  mApp->mStepDepth = 2;
  mApp->DeleteQueuedWidgets();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);
  mApp->mStepDepth = 0;
  mApp->DeleteQueuedWidgets();
  EXPECT_EQ(a, 1);
}

// Draws nothing new, but cannot tell when it will: the loop looks again
// within its usual rest.
class UnsureWidget : public Widget {
 public:
  void Update() override { Widget::Update(); }
};

TEST_F(LoopTest, UnchangedScreenIsPresentedOnceASecond) {
  UnsureWidget unsure;
  mApp->mWidgetManager->AddChild(&unsure);
  mApp->mLoadingCompleted = true;
  mApp->ResetElapsedTime();
  const uint32_t start = mClock.TickMs();
  while (mClock.TickMs() - start < 5000) mApp->PumpAndStep(nullptr);
  EXPECT_GE(mApp->mPresents, 4);
  EXPECT_LE(mApp->mPresents, 5);
  EXPECT_GE(mApp->mUpdateCount, 490) << "updates go on at 10 ms";
  mApp->mWidgetManager->RemoveChild(&unsure);
}

// Marks itself dirty on every update, so that every draw presents.
class AlwaysDirty : public Widget {
 public:
  void Update() override {
    Widget::Update();
    MarkDirty();
  }
};

TEST_F(LoopTest, UpdatesFasterThanTheRefreshAllowsMarkVsyncBroken) {
  // Full screen at 100 Hz, updates paced by the refresh: a present that
  // really waits for the refresh keeps 100 updates a second; one that does
  // not wait lets updates run far too fast.
  const struct {
    uint32_t presentCostMs;
    bool broken;
  } cases[] = {{10, false}, {1, true}};
  for (const auto& c : cases) {
    Reset();
    AlwaysDirty widget;
    widget.Resize(0, 0, 10, 10);
    mApp->mWidgetManager->AddChild(&widget);
    mApp->mLoadingCompleted = true;
    mApp->mVsyncUpdates = true;
    mApp->mPhysWindowed = false;
    mApp->mRefreshRate = 100;
    mApp->mPresentCostMs = c.presentCostMs;
    mApp->ResetElapsedTime();
    const uint32_t start = mClock.TickMs();
    for (int pass = 0; pass < 100000 && mClock.TickMs() - start < 4000; ++pass) mApp->PumpAndStep(nullptr);
    EXPECT_EQ(mApp->mVsyncBroken, c.broken) << c.presentCostMs << " ms presents, " << mApp->mUpdateCount
                                             << " updates";
    if (!c.broken) {
      EXPECT_NEAR(mApp->mUpdateCount, 400, 20) << "paced by the refresh";
    }
    mApp->mWidgetManager->RemoveChild(&widget);
  }
}

TEST_F(LoopTest, QuietScreenRestsInLongWaitsAndRunsEveryUpdate) {
  const struct {
    const char* name;
    bool dirtyEveryUpdate;
    bool rests;
  } cases[] = {{"nothing drawn", false, true}, {"drawn every update", true, false}};
  for (const auto& c : cases) {
    Reset();
    AlwaysDirty widget;
    widget.Resize(0, 0, 10, 10);
    UnsureWidget unsure;
    mApp->mWidgetManager->AddChild(c.dirtyEveryUpdate ? static_cast<Widget*>(&widget) : &unsure);
    mApp->mLoadingCompleted = true;
    mApp->ResetElapsedTime();
    const uint32_t start = mClock.TickMs();
    while (mClock.TickMs() - start < 5000) mApp->PumpAndStep(nullptr);
    // A rest owes its time like any stall: the same updates run.
    EXPECT_GE(mApp->mUpdateCount, 490) << c.name;
    EXPECT_LE(mApp->mUpdateCount, 501) << c.name;
    if (c.rests) {
      EXPECT_GE(mApp->mRestCount, 40) << c.name;
      EXPECT_LE(mApp->mSleepCount, 100) << c.name << ": a wait per rest, not per update";
    } else {
      EXPECT_EQ(mApp->mRestCount, 0) << c.name;
      EXPECT_GE(mApp->mSleepCount, 400) << c.name;
    }
    mApp->mWidgetManager->RemoveChild(c.dirtyEveryUpdate ? static_cast<Widget*>(&widget) : &unsure);
  }
}

TEST_F(LoopTest, UpdatesARestOwesRunInOnePass) {
  // Woken from a rest, a quiet screen runs what it owes without a pass (and
  // a pump of the window) per update: one update a pass, and the pass that
  // ends its step, would be two passes an update.
  UnsureWidget unsure;
  mApp->mWidgetManager->AddChild(&unsure);
  mApp->mLoadingCompleted = true;
  mApp->ResetElapsedTime();
  for (int i = 0; i < 10000 && mApp->mRestCount == 0; ++i) mApp->PumpAndStep(nullptr);
  ASSERT_GT(mApp->mRestCount, 0);
  const int32_t updates = mApp->mUpdateCount;
  const size_t logStart = mApp->mLog.size();
  int passes = 0;
  const uint32_t start = mClock.TickMs();
  while (mClock.TickMs() - start < 3000) {
    mApp->PumpAndStep(nullptr);
    ++passes;
  }
  const int32_t ran = mApp->mUpdateCount - updates;
  EXPECT_GE(ran, 290) << "the game's time runs on";
  EXPECT_LE(ran, 310) << "time owed from before the window included";
  EXPECT_LE(passes, ran) << passes << " passes";
  // A burst keeps the cap on updates between draws.
  EXPECT_EQ(mApp->mLog.find("UUUUUUUUUU", logStart), std::string::npos) << mApp->mLog.substr(logStart, 80);
  mApp->mWidgetManager->RemoveChild(&unsure);
}

TEST_F(LoopTest, ChangingScreenDrawsAtMostAtTheRefreshRate) {
  // Updates stay at 10 ms; frames that change every update are presented no
  // faster than the display shows them, except where every update's frame
  // is wanted (a recording, a replay) or the display is as fast as updates.
  const struct {
    const char* name;
    int32_t refreshRate;
    bool recording;
    int minPresents;
    int maxPresents;
  } cases[] = {
      {"60 Hz", 60, false, 45, 63},
      {"100 Hz", 100, false, 95, 101},
      {"60 Hz while recording", 60, true, 95, 101},
  };
  for (const auto& c : cases) {
    Reset();
    AlwaysDirty widget;
    widget.Resize(0, 0, 10, 10);
    mApp->mWidgetManager->AddChild(&widget);
    mApp->mLoadingCompleted = true;
    mApp->mRefreshRate = c.refreshRate;
    mApp->mRecordingDemo = c.recording;
    mApp->mPresentCostMs = 1;
    mApp->ResetElapsedTime();
    const uint32_t start = mClock.TickMs();
    while (mClock.TickMs() - start < 1000) mApp->PumpAndStep(nullptr);
    EXPECT_GE(mApp->mUpdateCount, 97) << c.name << ": updates keep their pace";
    EXPECT_LE(mApp->mUpdateCount, 101) << c.name;
    EXPECT_GE(mApp->mPresents, c.minPresents) << c.name;
    EXPECT_LE(mApp->mPresents, c.maxPresents) << c.name;
    mApp->mRecordingDemo = false;
    mApp->mWidgetManager->RemoveChild(&widget);
  }
}

TEST_F(LoopTest, AHandledMessageEndsTheRest) {
  mApp->mLoadingCompleted = true;
  mApp->ResetElapsedTime();
  for (int i = 0; i < 10000 && mApp->mRestCount == 0; ++i) mApp->PumpAndStep(nullptr);
  ASSERT_GT(mApp->mRestCount, 0);
  // The step timer's ticks keep coming through a rest and do not end it.
  platform::Message tick;
  tick.mWindow = platform::kMainWindowId;
  tick.mMessage = platform::WM_TIMER;
  tick.mWParam = 100;
  mApp->HandleWindowMessage(tick);
  EXPECT_TRUE(mApp->CanRest());
  platform::Message message;
  message.mWindow = platform::kMainWindowId;
  message.mMessage = platform::WM_NULL;
  mApp->HandleWindowMessage(message);
  const int32_t rests = mApp->mRestCount;
  const uint64_t slept = mClock.SleptMs();
  RunUntilItSleeps(*mApp, mClock);
  EXPECT_EQ(mApp->mRestCount, rests) << "back to waiting a step at a time";
  EXPECT_LE(mClock.SleptMs() - slept, static_cast<uint64_t>(mApp->mFrameTime));
}

// Changes its picture every `period` updates, and tells beforehand how many
// updates are left before the next change unless it is told not to.
class Blinker : public Widget {
 public:
  Blinker(int32_t period, bool tells, const LoopApp& app, platform::FakeClock& clock)
      : mPeriod(period), mTells(tells), mApp(app), mClock(clock) {}
  void Update() override {
    Widget::Update();
    if (++mUpdates % mPeriod != 0) return;
    MarkDirty();
    mChanges.push_back({mApp.mUpdateCount, mClock.TickMs()});
  }
  int32_t UpdatesUntilChange() const override {
    return mTells ? mPeriod - 1 - mUpdates % mPeriod : kChangeUnknown;
  }

  struct Change {
    int32_t update;
    uint32_t tick;
  };
  std::vector<Change> mChanges;

 private:
  int32_t mPeriod;
  bool mTells;
  int32_t mUpdates = 0;
  const LoopApp& mApp;
  platform::FakeClock& mClock;
};

// A widget that tells when it next changes lets the loop rest until that
// update is due and no longer: each change is drawn before the next update
// runs, within one step of its time, and every update still runs.
TEST_F(LoopTest, AWidgetThatTellsItsNextChangeLetsTheLoopRestUntilItIsDue) {
  const struct {
    int32_t period;
    bool tells;
    uint32_t longestRestMs;
  } cases[] = {
      {7, true, 70},  // shorter than the usual rest: no longer than that
      {50, true, 500},
      {150, true, 1000},  // longer than the longest rest
      {50, false, 100},   // cannot tell: the usual rest
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.period) + (c.tells ? " told" : " not told");
    Reset();
    Blinker blinker(c.period, c.tells, *mApp, mClock);
    blinker.Resize(0, 0, 10, 10);
    mApp->mWidgetManager->AddChild(&blinker);
    mApp->mLoadingCompleted = true;
    mApp->ResetElapsedTime();
    const uint32_t start = mClock.TickMs();
    while (mClock.TickMs() - start < 6000) mApp->PumpAndStep(nullptr);
    // What the last rest owes runs before the loop waits again.
    const int32_t due = static_cast<int32_t>((mClock.TickMs() - start) / 10);
    RunUntilItSleeps(*mApp, mClock);
    EXPECT_GE(mApp->mUpdateCount, due - 1) << name << ": every update runs";
    EXPECT_LE(mApp->mUpdateCount, due) << name;

    ASSERT_GE(blinker.mChanges.size(), 30u / static_cast<size_t>(c.period / 7 + 1)) << name;
    for (const Blinker::Change& change : blinker.mChanges) {
      const uint32_t dueTick = start + static_cast<uint32_t>(change.update) * 10;
      EXPECT_LT(change.tick - dueTick, 10u) << name << ": change at update " << change.update << " ran late";
      EXPECT_NE(std::find(mApp->mPresentedAt.begin(), mApp->mPresentedAt.end(), change.update),
                mApp->mPresentedAt.end())
          << name << ": change at update " << change.update << " drawn before the next update";
    }
    EXPECT_LE(mApp->mLongestRestMs, c.longestRestMs) << name;
    if (c.tells && c.period * 10 > 100) {
      EXPECT_GE(mApp->mLongestRestMs, std::min<uint32_t>(c.longestRestMs, 1000) - 10) << name << ": rests that long";
      // Besides the first half second, about one wait per change and one a
      // second for the present that comes anyway.
      EXPECT_LE(mApp->mSleepCount, 50 + 2 * static_cast<int32_t>(blinker.mChanges.size()) + 8) << name;
    }
    mApp->mWidgetManager->RemoveChild(&blinker);
  }
}

// Resting through announced changes draws the same frames as looking every
// short rest: the same changes, drawn after the same updates.
TEST_F(LoopTest, RestingUntilAnnouncedChangesDrawsTheSameFrames) {
  std::vector<int32_t> drawn[2];
  for (int told = 0; told < 2; ++told) {
    Reset();
    Blinker blinker(37, told == 1, *mApp, mClock);
    blinker.Resize(0, 0, 10, 10);
    mApp->mWidgetManager->AddChild(&blinker);
    mApp->mLoadingCompleted = true;
    mApp->ResetElapsedTime();
    const uint32_t start = mClock.TickMs();
    while (mApp->mUpdateCount < 1000 && mClock.TickMs() - start < 20000) mApp->PumpAndStep(nullptr);
    RunUntilItSleeps(*mApp, mClock);
    for (const Blinker::Change& change : blinker.mChanges) {
      if (change.update > 1000) break;
      EXPECT_NE(std::find(mApp->mPresentedAt.begin(), mApp->mPresentedAt.end(), change.update),
                mApp->mPresentedAt.end())
          << (told ? "told" : "not told") << ": change at update " << change.update << " drawn";
      drawn[told].push_back(change.update);
    }
    mApp->mWidgetManager->RemoveChild(&blinker);
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(LoopTest, ShutdownFromAnotherThreadOnlyAsks) {
  mApp->mMainThreadId = std::this_thread::get_id();
  std::thread other([&] { mApp->Shutdown(); });
  other.join();
  EXPECT_TRUE(mApp->mShutdownRequested.load());
  EXPECT_FALSE(mApp->mShutdown.load());
  EXPECT_EQ(mApp->mPreShutdownCalls, 0);

  // The main thread's next timing pass shuts down.
  mApp->mStepState = 1;
  mApp->PumpAndStep(nullptr);
  EXPECT_TRUE(mApp->mShutdown.load());
  EXPECT_EQ(mApp->mPreShutdownCalls, 1);

  mApp->Shutdown();
  EXPECT_EQ(mApp->mPreShutdownCalls, 1) << "a second shut-down does nothing";
  EXPECT_FALSE(mApp->PumpAndStep(nullptr)) << "the step loop is left";
}

}  // namespace
}  // namespace Orvo
