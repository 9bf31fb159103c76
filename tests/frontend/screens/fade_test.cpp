// The screen switch and its fade: 51 updates each way, a fade that turns
// round where it stands, the last target winning, quitting without a
// screen, dialogs closed by a switch, the overlay on top until it has
// lightened and the focus on the new screen afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"
#include "frontend/screens/ScreenSwitcher.h"

namespace Orvo::screens_test {
namespace {

// Steps a real ScreenSwitcher and its CFade overlay by hand, one Update at a time, with stub
// screens and a stub host around them. The screens and the host append lines to one log kept in
// StubHost, so comparing it with a list checks both what happened and in which order. The fade
// alpha and the current screen index are globals, which the fixture sets before each of its tests.
// The fade tests put a screen up first, then ask for a fade and count updates until the switch.
class StubScreen : public Widget {
 public:
  StubScreen(int32_t index, std::vector<std::string>& log) : mIndex(index), mLog(log) {
    mLog.push_back("create " + std::to_string(index));
  }
  ~StubScreen() override { mLog.push_back("delete " + std::to_string(mIndex)); }

 private:
  int32_t mIndex;
  // Refers to the log of the StubHost that made the screen. The host must outlive the screen,
  // because the destructor still writes to it.
  std::vector<std::string>& mLog;
};

class StubHost : public ScreenHost {
 public:
  WidgetManager* GetScreenManager() override { return &manager; }
  int32_t GetScreenWidth() override { return 1024; }
  int32_t GetScreenHeight() override { return 768; }
  void KillAllScreenDialogs() override { log.push_back("kill dialogs"); }
  void ShutdownForQuit() override { log.push_back("shutdown"); }
  void StartLoading() override { log.push_back("start loading"); }
  // The index becomes the number in the log lines: kScreenSplash appears as 0, kScreenLoading as 2
  // and kScreenMainMenu as 4.
  std::unique_ptr<Widget> CreateScreen(int32_t index) override { return std::make_unique<StubScreen>(index, log); }

  WidgetManager manager{nullptr};
  std::vector<std::string> log;
};

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gFadeAlpha = 255;
    gCurrentScreenIndex = -1;
    fade = switcher.CreateFade();
  }
  void TearDown() override { gCurrentScreenIndex = -1; }

  // Updates the overlay n times.
  void Run(int n) {
    for (int i = 0; i < n; ++i) fade->Update();
  }
  // Shown with a finished fade, as after any earlier change.
  void ShowScreen(int32_t index) {
    switcher.SwitchScreen(index, 0);
    // No update has run, so the end of the fade is set by hand. The log is emptied last, so a test
    // sees only the lines of its own switch.
    fade->mState = kFadeDone;
    gFadeAlpha = 0;
    host.log.clear();
  }
  // The last widget of the manager's list is the topmost one.
  bool OverlayOnTop() const { return host.manager.mWidgets.back() == fade; }

  StubHost host;
  // Declared after host and so destroyed before it: the screens it deletes still find the log and
  // the manager.
  ScreenSwitcher switcher{host};
  CFade* fade = nullptr;
};

TEST_F(FadeTest, DarkensIn51UpdatesSwitchesThenLightensIn51AndFocusesTheNewScreen) {
  ShowScreen(kScreenLoading);
  switcher.StartScreenFade(kScreenMainMenu, 0);
  EXPECT_TRUE(OverlayOnTop());
  // Each update adds 5, so 50 of them reach 250, one update short of the switch at 255.
  Run(50);
  EXPECT_EQ(gFadeAlpha, 250);
  EXPECT_EQ(gCurrentScreenIndex, kScreenLoading);
  EXPECT_TRUE(host.log.empty());

  Run(1);
  EXPECT_EQ(gFadeAlpha, 255);
  EXPECT_EQ(fade->mState, kFadeIn);
  EXPECT_EQ(gCurrentScreenIndex, kScreenMainMenu);
  // The old screen is deleted before the new one is made, so the two never exist together.
  EXPECT_EQ(host.log, (std::vector<std::string>{"kill dialogs", "delete 2", "create 4"}));
  EXPECT_EQ(switcher.GetScreen(kScreenLoading), nullptr);
  // The overlay stays above the new screen while it lightens.
  EXPECT_TRUE(OverlayOnTop());
  Widget* menu = switcher.GetScreen(kScreenMainMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->mWidth, 1024);
  EXPECT_EQ(menu->mHeight, 768);

  Run(50);
  EXPECT_EQ(gFadeAlpha, 5);
  // Focus waits for alpha 0; at 5 the new screen does not have it yet.
  EXPECT_NE(host.manager.mFocusWidget, menu);
  Run(1);
  EXPECT_EQ(gFadeAlpha, 0);
  EXPECT_EQ(fade->mState, kFadeDone);
  EXPECT_EQ(host.manager.mFocusWidget, menu);
  // A finished overlay moves from the top to the bottom of the list, below the screen.
  EXPECT_EQ(host.manager.mWidgets.front(), fade);
  Run(10);
  EXPECT_EQ(gFadeAlpha, 0);
}

TEST_F(FadeTest, AFadeAskedWhileLighteningTurnsRoundWhereItStands) {
  switcher.SwitchScreen(kScreenSplash, 0);
  fade->mState = kFadeIn;  // the first screen fades in from black
  // 255 - 31 * 5 = 100. Darkening again from there takes (255 - 100) / 5 = 31 updates, not the 51
  // of a whole fade.
  Run(31);
  EXPECT_EQ(gFadeAlpha, 100);
  host.log.clear();
  switcher.StartScreenFade(kScreenLoading, 0);
  Run(30);
  EXPECT_EQ(gFadeAlpha, 250);
  EXPECT_TRUE(host.log.empty());
  Run(1);
  EXPECT_EQ(gCurrentScreenIndex, kScreenLoading);
  EXPECT_EQ(host.log, (std::vector<std::string>{"kill dialogs", "delete 0", "create 2", "start loading"}));
}

TEST_F(FadeTest, TheLastTargetAskedForWins) {
  ShowScreen(kScreenMainMenu);
  switcher.StartScreenFade(kScreenGame, 0);
  Run(20);
  switcher.StartScreenFade(kScreenLoading, 0);
  // The first 20 updates reached 100. The second request replaces only the target and keeps the
  // alpha, so 31 more updates are enough and the game screen is never made.
  Run(31);
  EXPECT_EQ(gCurrentScreenIndex, kScreenLoading);
  EXPECT_EQ(switcher.GetScreen(kScreenGame), nullptr);
  EXPECT_EQ(host.log, (std::vector<std::string>{"kill dialogs", "delete 4", "create 2", "start loading"}));
}

TEST_F(FadeTest, QuittingShutsDownAndKeepsTheScreen) {
  ShowScreen(kScreenMainMenu);
  Widget* menu = switcher.GetScreen(kScreenMainMenu);
  switcher.StartScreenFade(kScreenQuit, 0);
  Run(51);
  // Neither "kill dialogs" nor "delete 4" appears: the quit target takes its own path instead of
  // the normal switch.
  EXPECT_EQ(host.log, std::vector<std::string>{"shutdown"});
  EXPECT_EQ(gCurrentScreenIndex, kScreenMainMenu);
  EXPECT_EQ(switcher.GetScreen(kScreenMainMenu), menu);
  EXPECT_EQ(switcher.GetScreen(kScreenQuit), nullptr);
}

TEST_F(FadeTest, SwitchingToTheShownScreenMakesItAfresh) {
  ShowScreen(kScreenMainMenu);
  switcher.SwitchScreen(kScreenMainMenu, 0);
  EXPECT_EQ(host.log, (std::vector<std::string>{"kill dialogs", "delete 4", "create 4"}));
  EXPECT_TRUE(OverlayOnTop());
}

TEST(ScreenSwitcherTest, TheFirstSwitchHasNothingToCloseAndTheSwitcherTakesItsWidgetsAlong) {
  StubHost host;
  auto switcher = std::make_unique<ScreenSwitcher>(host);
  CFade* overlay = switcher->CreateFade();
  EXPECT_EQ(overlay->mWidth, 1024);
  EXPECT_EQ(overlay->mHeight, 768);
  switcher->SwitchScreen(kScreenSplash, 0);
  EXPECT_EQ(host.log, std::vector<std::string>{"create 0"});
  EXPECT_EQ(host.manager.mWidgets.size(), 2u);
  host.log.clear();
  // Destroyed while the host still lives, so that the deletion can be read in the log.
  switcher.reset();
  EXPECT_EQ(host.log, std::vector<std::string>{"delete 0"});
  EXPECT_TRUE(host.manager.mWidgets.empty());
  // This test has no fixture to reset the index that the switch changed.
  gCurrentScreenIndex = -1;
}

}  // namespace
}  // namespace Orvo::screens_test
