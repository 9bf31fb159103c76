// A recorded Alt+Enter replays as the live run made it: the mode switches at
// the same update (what the game keeps of the mode follows it), the widgets
// get the same keys (an Alt+Enter's Return and Alt release held back from
// them) and the same keys are down at the end, whatever the replay's own
// desktop would allow. The live run's messages go through the window
// procedure and the message queue, recorded; the replay plays the recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/widgets/WidgetManager.h"
#include "platform/window/WindowHeadless.h"
#include "tests/app/widgets/WidgetFakes.h"
#include "tests/app/window/AppWindowFixture.h"

namespace Orvo {
namespace {

using namespace platform;

// Logs the mode after every switch, as the game writes it into the current
// player's full-screen flag. Its display starts as far as the demo sees
// them: the state they record (making a display's surfaces would take most
// of the test's time).
class ModeKeepingApp : public test::WindowTestApp {
 public:
  void CreateMainWindow() override {
    mPhysWindowed = mWindowed;
    RecordDisplayState();
  }
  void SwitchScreenMode(bool windowed, bool use3D, bool force) override {
    OrvoAppBase::SwitchScreenMode(windowed, use3D, force);
    mModes.push_back(std::to_string(mUpdateCount) + (mWindowed ? " windowed" : " full screen"));
  }
  std::vector<std::string> mModes;
};

struct Step {
  int32_t update;
  Message message;
};

// Key messages as the window makes them: Alt held without Ctrl makes a
// system key; the Alt key itself is one.
Message Key(uint32_t id, int32_t key, bool altHeld = false, bool repeat = false) {
  const bool up = id == WM_KEYUP || id == WM_SYSKEYUP;
  return test::Msg(id, static_cast<uint64_t>(key), MakeKeyLParam(0, false, altHeld, up || repeat, up));
}
Message AltDown(bool repeat = false) { return Key(WM_SYSKEYDOWN, VK_MENU, true, repeat); }
Message AltUp() { return Key(WM_SYSKEYUP, VK_MENU); }
Message AltReturnDown() { return Key(WM_SYSKEYDOWN, VK_RETURN, true); }
Message AltReturnUp() { return Key(WM_SYSKEYUP, VK_RETURN, true); }
Message ReturnDown() { return Key(WM_KEYDOWN, VK_RETURN); }
Message ReturnUp() { return Key(WM_KEYUP, VK_RETURN); }
Message Char(wchar_t c) { return test::Msg(WM_CHAR, static_cast<uint64_t>(c)); }
Message Focus(bool gained) { return test::Msg(WM_ACTIVATEAPP, gained ? 1 : 0); }

struct RunLog {
  std::vector<std::string> widget;  // the screen's calls, then the keys down at the end
  std::vector<std::string> modes;
  bool windowed = false;
};

// One run drawn 1280 x 768 on a desktop of 1920 x 1080, started full screen
// as a first start is. Live it records (Recording() is the stream);
// replayed it plays the recording given.
class WindowRun {
 public:
  WindowRun(bool replay, bool refusesWindow, const Buffer& recording) {
    mWindow.mExtents = FrameExtents{4, 24, 4, 4};
    mApp.mDesktopWidth = 1920;
    mApp.mDesktopHeight = 1080;
    // A replay on a desktop too small for the window (as SDL's dummy one is)
    // has it refused at its start.
    mApp.mWindowedRefused = refusesWindow;
    if (replay) {
      mApp.mPlayingDemo = true;
      mApp.mDemoBuffer = recording;
      mApp.mDemoBuffer.RewindRead();
      mApp.mDemoDrawWidth = 1280;
      mApp.mDemoDrawHeight = 768;
    } else {
      mApp.mRecordingDemo = true;
    }
    // As start-up: the display starts, a replay takes its recorded state.
    mApp.SwitchScreenMode(false, false, true);
    if (replay) mApp.ReadDemoDisplayState();
    mScreen.Resize(0, 0, mApp.mWidth, mApp.mHeight);
    mApp.mWidgetManager->AddChild(&mScreen);
    mApp.mWidgetManager->SetFocus(&mScreen);
    mLog.clear();
    mApp.mModes.clear();
  }
  ~WindowRun() { mApp.mWidgetManager->RemoveAllChildren(); }

  // The window gets each step's message in its update; the main loop's
  // message passes handle and record them. The window closes at the end.
  void PlayLive(const std::vector<Step>& steps) {
    const int32_t last = steps.empty() ? 0 : steps.back().update;
    for (int32_t update = 0; update <= last + 1; ++update) {
      for (const Step& step : steps) {
        if (step.update == update) mApp.HandleWindowMessage(step.message);
      }
      if (update == last + 1) mApp.HandleWindowMessage(test::Msg(WM_CLOSE));
      while (mApp.ProcessDeferredMessage()) {
      }
      if (mApp.mShutdown) return;
      ++mApp.mUpdateCount;
    }
  }
  // The main loop's pacing: no update while an event of this one is pending.
  void Replay() {
    for (int guard = 0; guard < 1000; ++guard) {
      mApp.ProcessDemoEvents();
      if (mApp.mShutdown || mApp.mUpdateCount == mApp.mLastDemoEventUpdate) return;
      ++mApp.mUpdateCount;
    }
  }
  RunLog Log() {
    RunLog log;
    log.widget = mLog;
    for (int32_t key : {VK_RETURN, VK_CONTROL, VK_MENU}) {
      if (mApp.mWidgetManager->IsKeyDown(key)) log.widget.push_back("down at the end " + std::to_string(key));
    }
    log.modes = mApp.mModes;
    log.windowed = mApp.mWindowed;
    return log;
  }
  const Buffer& Recording() const { return mApp.mDemoBuffer; }

 private:
  ScopedMainWindowFactory mHeadless{&test::MakeHeadlessWindow};
  ModeKeepingApp mApp;
  WindowHeadless& mWindow = *static_cast<WindowHeadless*>(mApp.EnsureMainWindow());
  std::vector<std::string> mLog;
  test::RecordingWidget mScreen{"w", &mLog};
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // The live run's switches: the table says what it means.
  std::vector<std::string> liveModes;
  // The live run's window was refused (a desktop too small for it).
  bool liveRefusesWindow = false;
};

TEST(ReplayedModeSwitch, AltEnterReplaysWithTheLiveRunsSwitchesAndKeys) {
  const std::vector<Case> cases = {
      {"Alt+Enter, then Enter for the screen",
       {{1, AltDown()},
        {1, AltReturnDown()},
        {2, AltReturnUp()},
        {2, AltUp()},
        {5, ReturnDown()},
        {5, Char(L'\r')},
        {6, ReturnUp()}},
       {"1 windowed"}},
      {"Alt let go before the Return",
       {{1, AltDown()}, {1, AltReturnDown()}, {2, AltUp()}, {3, ReturnUp()}, {5, ReturnDown()}, {6, ReturnUp()}},
       {"1 windowed"}},
      {"Alt held through two switches, then repeating",
       {{1, AltDown()},
        {1, AltReturnDown()},
        {2, AltReturnUp()},
        {3, AltReturnDown()},
        {4, AltReturnUp()},
        {5, AltDown(true)},
        {6, AltDown(true)},
        {7, AltUp()}},
       {"1 windowed", "3 full screen"}},
      // The window saw no Alt press: Alt went down while another one had the focus.
      {"Alt pressed elsewhere", {{2, AltReturnDown()}, {3, AltReturnUp()}, {4, AltUp()}}, {"2 windowed"}},
      {"Ctrl+Alt+Enter is no switch",
       {{1, Key(WM_KEYDOWN, VK_CONTROL)},
        {1, Key(WM_KEYDOWN, VK_MENU)},
        {2, ReturnDown()},
        {3, ReturnUp()},
        {4, Key(WM_KEYUP, VK_MENU)},
        {4, Key(WM_KEYUP, VK_CONTROL)}},
       {}},
      // Alt+Tab: the Alt's release and the Tab go to another window.
      {"Alt held as the focus went, then Enter",
       {{1, AltDown()}, {2, Focus(false)}, {4, Focus(true)}, {5, ReturnDown()}, {5, Char(L'\r')}, {6, ReturnUp()}},
       {}},
      {"an Alt+Enter the live desktop refused",
       {{1, AltDown()}, {1, AltReturnDown()}, {2, AltReturnUp()}, {2, AltUp()}, {4, ReturnDown()}, {5, ReturnUp()}},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer recording;
    RunLog live;
    {
      WindowRun run(false, c.liveRefusesWindow, recording);
      run.PlayLive(c.steps);
      live = run.Log();
      recording = run.Recording();
    }
    ASSERT_EQ(live.modes, c.liveModes);
    // The replay's desktop takes the window where the live one refused it,
    // and refuses it where the live one took it (as SDL's dummy display does).
    WindowRun run(true, !c.liveRefusesWindow, recording);
    run.Replay();
    const RunLog replay = run.Log();
    EXPECT_EQ(replay.modes, live.modes);
    EXPECT_EQ(replay.windowed, live.windowed);
    EXPECT_EQ(replay.widget, live.widget);
  }
}

}  // namespace
}  // namespace Orvo
