// Demo playback through the real main loop on a fake clock: a recorded run
// replays update for update, the single step runs one update and one frame,
// fast forward runs to the end of the stream without waiting, and a stream
// that runs out before its close ends playback with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/window/MainWindowLogic.h"
#include "platform/window/MessageBox.h"
#include "app/widgets/WidgetManager.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/demo/demo_test_messages.h"
#include "tests/app/widgets/WidgetFakes.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;
using app_test::LoopApp;
using platform::Message;

using demo_test::Plain;
using demo_test::Pointer;

// Input arriving right after the update it is listed under, handled as the
// window side handles a queued message while recording.
class ScriptedLoopApp : public LoopApp {
 public:
  // Drawn at the size start-up chooses on a 4:3 desktop, which a recording
  // keeps and its replay takes.
  ScriptedLoopApp() {
    mWidth = 1024;
    mHeight = 768;
  }
  void UpdateFrames() override {
    LoopApp::UpdateFrames();
    if (mTree) mTree->push_back("update " + std::to_string(mUpdateCount));
    if (!mRecordingDemo) return;
    const auto [first, last] = mScript.equal_range(mUpdateCount);
    for (auto it = first; it != last; ++it) {
      RecordDemoMessage(it->second);
      if (it->second.mMessage == platform::WM_CLOSE) {
        mCloseAt = mUpdateCount;
        continue;
      }
      const InputDispatch d = DispatchInputMessage(mWidgetManager.get(), it->second, mMouseInWindow, {},
                                                   &mKeysHeldBack);
      if (d.mMouseEntered) {
        RecordMouseEnteredOrLeft(true);
        mMouseInWindow = true;
      }
    }
  }
  std::multimap<int32_t, Message> mScript;
  std::vector<std::string>* mTree = nullptr;
  int32_t mCloseAt = -1;
};

class DemoLoopTest : public ::testing::Test {
 protected:
  void Attach(ScriptedLoopApp& app, std::vector<std::string>& log, test::RecordingWidget& widget) {
    app.mClock = &mClock;
    app.mTree = &log;
    app.mLoadingCompleted = true;
    app.mWidgetManager->Resize(IntRect(0, 0, 800, 600), IntRect(0, 0, 800, 600));
    widget.Resize(0, 0, 800, 600);
    app.mWidgetManager->AddChild(&widget);
  }
  // Lets the clock run in 10 ms steps while the loop works.
  void Run(ScriptedLoopApp& app, int passes) {
    for (int i = 0; i < passes && !app.mShutdown; ++i) {
      app.PumpAndStep(nullptr);
      if (app.mStepState == 3) mClock.Advance(10);
    }
  }

  platform::FakeClock mClock{100000};
  platform::ScopedClockSource mClockScope{&mClock};
  ScopedMainWindowFactory mWindowFactory{&app_test::MakeHeadlessWindow};
  fs::path mPath = fs::temp_directory_path() / ("silva_demo_loop_" + std::to_string(::getpid()) + ".dmo");
};

TEST_F(DemoLoopTest, RecordedRunReplaysUpdateForUpdate) {
  std::vector<std::string> recorded;
  {
    ScriptedLoopApp app;
    test::RecordingWidget widget("w", &recorded);
    Attach(app, recorded, widget);
    app.mProductVersion = "3.0";
    app.mDemoFileName = mPath.string();
    app.mRecordingDemo = true;
    app.mScript = {
        {1, Pointer(platform::WM_MOUSEMOVE, 200, 200)},
        {3, Pointer(platform::WM_LBUTTONDOWN, 205, 190)},
        {3, Pointer(platform::WM_LBUTTONUP, 205, 190)},
        {25, Plain(platform::WM_KEYDOWN, 'Q')},
        {25, Plain(platform::WM_CHAR, 'q')},
        {26, Plain(platform::WM_KEYUP, 'Q')},
        {31, Plain(platform::WM_MOUSEWHEEL, platform::MakeWheelWParam(120))},
        {32, Plain(platform::WM_CLOSE, 0)},
    };
    app.ResetElapsedTime();
    for (int i = 0; i < 2000 && app.mCloseAt < 0; ++i) Run(app, 1);
    ASSERT_EQ(app.mCloseAt, 32);
    app.WriteDemoFile();
    app.mRecordingDemo = false;
    app.mWidgetManager->RemoveChild(&widget);
  }
  std::vector<std::string> played;
  {
    ScriptedLoopApp app;
    test::RecordingWidget widget("w", &played);
    Attach(app, played, widget);
    app.mProductVersion = "3.0";
    app.mDemoFileName = mPath.string();
    app.mPlayingDemo = true;
    app.mDemoLoadingDone = true;
    std::string error;
    ASSERT_TRUE(app.ReadDemoHeader(&error)) << error;
    app.ResetElapsedTime();
    Run(app, 5000);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.mUpdateCount, 32);
    app.mWidgetManager->RemoveChild(&widget);
  }
  // Nothing after the close was recorded or replayed.
  ASSERT_FALSE(recorded.empty());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "update 32"), recorded.end());
  EXPECT_EQ(std::find(recorded.begin(), recorded.end(), "update 33"), recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "w:keydown 81"), recorded.end());
  EXPECT_EQ(played, recorded);
  fs::remove(mPath);
}

class PlayerLoopTest : public DemoLoopTest {
 protected:
  PlayerLoopTest() {
    Attach(mApp, mLog, mWidget);
    mApp.mPlayingDemo = true;
    mApp.mDemoLoadingDone = true;
    mApp.mDemoLength = 150;
    int32_t last = 0, count = 0;
    auto add = [&](int32_t update, DemoEvent e) {
      WriteDemoTimeField(mApp.mDemoBuffer, update, last, count);
      WriteDemoEventBody(mApp.mDemoBuffer, e);
    };
    DemoEvent key = DemoEvent::Command(DemoCommand::KeyDown);
    key.mValue = 'K';
    add(100, key);
    add(150, DemoEvent::Command(DemoCommand::Close));
    mApp.ResetElapsedTime();
  }
  ~PlayerLoopTest() override { mApp.mWidgetManager->RemoveChild(&mWidget); }

  std::vector<std::string> mLog;
  ScriptedLoopApp mApp;
  test::RecordingWidget mWidget{"w", &mLog};
};

TEST_F(PlayerLoopTest, SingleStepRunsOneUpdateAndDrawsOneFrameWithoutMuting) {
  mApp.HandleDemoPlayerKey('p');
  for (int i = 0; i < 50; ++i) mApp.PumpAndStep(nullptr);
  EXPECT_EQ(mApp.mLog, "");
  mApp.HandleDemoPlayerKey('n');
  for (int i = 0; i < 50; ++i) mApp.PumpAndStep(nullptr);
  EXPECT_EQ(mApp.mUpdateCount, 1);
  EXPECT_EQ(mApp.mLog, "UD");
  EXPECT_FALSE(mApp.IsMuted());
}

TEST_F(PlayerLoopTest, FastForwardRunsToTheEndOfTheStreamWithoutWaiting) {
  mApp.HandleDemoPlayerKey('M');
  for (int i = 0; i < 2000 && !mApp.mShutdown; ++i) mApp.PumpAndStep(nullptr);
  EXPECT_TRUE(mApp.mShutdown);
  EXPECT_EQ(mApp.mUpdateCount, 150);
  EXPECT_EQ(mClock.SleptMs(), 0u);
  EXPECT_NE(std::find(mLog.begin(), mLog.end(), "w:keydown 75"), mLog.end());
}

TEST_F(PlayerLoopTest, JumpStopsAtItsTargetAndUnmutes) {
  mApp.HandleDemoPlayerKey('9');  // 5 s before the end: update 150 - 500, already behind
  EXPECT_EQ(mApp.mDemoJumpTarget, -350);
  mApp.mDemoJumpTarget = 120;
  for (int i = 0; i < 2000 && mApp.mUpdateCount < 50; ++i) mApp.PumpAndStep(nullptr);
  EXPECT_TRUE(mApp.IsMuted());
  for (int i = 0; i < 2000 && mApp.mUpdateCount < 120; ++i) mApp.PumpAndStep(nullptr);
  EXPECT_EQ(mApp.mUpdateCount, 120);
  EXPECT_EQ(mClock.SleptMs(), 0u);
  EXPECT_FALSE(mApp.IsMuted());
  EXPECT_NE(std::find(mLog.begin(), mLog.end(), "w:keydown 75"), mLog.end());
}

// Damaged streams: the events stop before the close (cut after an event, cut
// inside one, or none at all). Played at fast forward or in real time, the
// loop must not wait for ever: playback ends where the events end, with a
// message naming the update, and the failure status.
TEST_F(DemoLoopTest, AStreamThatRunsOutBeforeItsCloseEndsPlaybackWithAMessage) {
  struct Case {
    const char* label;
    int cutBits;  // taken off the end of the stream
    bool fastForward;
    int32_t endsAt;
  } cases[] = {
      {"last event whole, fast forward", 0, true, 100},
      {"last event whole, real time", 0, false, 100},
      // The time fields from 60 to 100 pass through fillers at 75 and 90.
      {"cut inside the last key's header", 12, true, 90},
      {"cut inside the last key's header, real time", 12, false, 90},
      {"cut inside the last key's value", 4, true, 100},
      {"no events at all", -1, true, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&boxes](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return int32_t{platform::IDOK};
    });
    std::vector<std::string> log;
    ScriptedLoopApp app;
    test::RecordingWidget widget("w", &log);
    Attach(app, log, widget);
    app.mPlayingDemo = true;
    app.mDemoLoadingDone = true;
    app.mDemoFileName = "cut.dmo";
    app.mDemoLength = 150;  // the header still promises the close
    if (c.cutBits >= 0) {
      int32_t last = 0, count = 0;
      DemoEvent key = DemoEvent::Command(DemoCommand::KeyDown);
      key.mValue = 'K';
      WriteDemoTimeField(app.mDemoBuffer, 60, last, count);
      WriteDemoEventBody(app.mDemoBuffer, key);
      WriteDemoTimeField(app.mDemoBuffer, 100, last, count);
      WriteDemoEventBody(app.mDemoBuffer, key);
      app.mDemoBuffer.mDataBitLength -= c.cutBits;
    }
    app.ResetElapsedTime();
    if (c.fastForward) app.HandleDemoPlayerKey('M');
    Run(app, 20000);
    EXPECT_TRUE(app.mShutdown) << c.label;
    EXPECT_EQ(app.mUpdateCount, c.endsAt) << c.label;
    EXPECT_EQ(app.GetExitCode(), OrvoAppBase::kFatalExitCode) << c.label;
    ASSERT_EQ(boxes.size(), 1u) << c.label;
    EXPECT_EQ(boxes[0], "The demo \"cut.dmo\" ends early: its events run out at update " + std::to_string(c.endsAt) +
                            " of 150.")
        << c.label;
    app.mWidgetManager->RemoveChild(&widget);
    platform::SetMessageBoxHandler(nullptr);
  }
}

}  // namespace
}  // namespace Orvo
