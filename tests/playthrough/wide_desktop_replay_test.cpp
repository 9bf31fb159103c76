// The recorded play-through, made on SDL's dummy display at 1024 x 768,
// replayed in a real window on a 16:9 desktop (a virtual X server of
// 1920 x 1080 with openbox), where the game itself would draw 1280 x 768:
// the replay draws at the recording's size, so every click lands where it
// was made, and it reaches the credits with the files and milestone
// pictures of the headless replay.

// Test labels: realwindow
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/playthrough/GameReplay.h"
#include "tests/playthrough/WholeGameChecks.h"

// Last: the X headers' names (None, Success) stay out of those above.
#include "tests/platform/window/XDesktop.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;
using namespace whole_game;

// An X server of that size with openbox on it, for this process's windows.
class WideDesktop {
 public:
  WideDesktop(int width, int height) {
    mNumber = platform::xtest::StartXvfb(width, height, &mServer);
    if (mNumber.empty()) return;
    mManager = platform::xtest::Spawn({"openbox", "--sm-disable"}, {"DISPLAY=:" + mNumber});
    if (mManager <= 0) return;
    // The game's window shows once the manager manages windows.
    Display* display = XOpenDisplay((":" + mNumber).c_str());
    mManaged = display != nullptr && platform::xtest::WaitForManager(display, std::chrono::seconds(60));
    if (display != nullptr) XCloseDisplay(display);
    setenv("DISPLAY", (":" + mNumber).c_str(), 1);
  }
  ~WideDesktop() {
    platform::xtest::Stop(mManager);
    platform::xtest::Stop(mServer);
  }
  WideDesktop(const WideDesktop&) = delete;
  WideDesktop& operator=(const WideDesktop&) = delete;

  bool HasServer() const { return mServer > 0; }
  bool IsUp() const { return !mNumber.empty(); }
  bool HasManager() const { return mManager > 0; }
  bool IsManaged() const { return mManaged; }

 private:
  const platform::xtest::Deadline mLimit{"the test program to end", platform::xtest::ProgramTimeLeft()};
  std::string mNumber;
  pid_t mServer = -1;
  pid_t mManager = -1;
  bool mManaged = false;
};

TEST(WholeGameReplayOnAWideDesktop, DrawsAtTheRecordingsSizeAndReachesTheCredits) {
  WideDesktop desktop(1920, 1080);
  if (!desktop.HasServer()) GTEST_FAIL() << "needs Xvfb (package xvfb)";
  ASSERT_TRUE(desktop.IsUp()) << "Xvfb did not start";
  ASSERT_TRUE(desktop.HasManager()) << "needs a window manager: openbox (package openbox)";
  ASSERT_TRUE(desktop.IsManaged()) << "openbox did not come up";
  setenv("SDL_VIDEODRIVER", "x11", 1);

  const fs::path home = fs::path(testing::TempDir()) / ("silva_wide_desktop_" + std::to_string(getpid()));
  sOutcome = playthrough::ReplayGame(Content(), home, Content() / "playthrough.dmo", false, {}, /*dummyVideo=*/false);
  sProgressPath = ProgressFilePath(kPlayerNarrow);
  sLoad = ReadProgressFile(sProgressPath, &sProgress);
  // The window really was on the wide desktop.
  EXPECT_EQ(sOutcome.desktopWidth, 1920);
  EXPECT_EQ(sOutcome.desktopHeight, 1080);
  TheWholeGameWasPlayed("playthrough_wide_desktop");
  std::error_code ignored;
  if (!::testing::Test::HasFailure()) fs::remove_all(home, ignored);
}

}  // namespace
}  // namespace Orvo
