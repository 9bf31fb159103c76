// Full screen on an X server with a window manager, as a player has it: the
// test starts its own virtual X server (1280 x 1024) and an ordinary window
// manager on it, opens the main window full screen with a 320 x 240 client
// and checks that the picture shows letterboxed and centred at the largest
// scale that fits, and that pointer positions map back through the bars.

// Test labels: realwindow
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/DisplaySurface.h"
#include "platform/window/Presenter.h"
#include "platform/window/WindowSdl.h"

extern char** environ;

namespace platform {
namespace {

constexpr int32_t kDesktopWidth = 1280;
constexpr int32_t kDesktopHeight = 1024;
constexpr int32_t kClientWidth = 320;
constexpr int32_t kClientHeight = 240;
constexpr uint32_t kPictureColour = 0x00FF0000u;

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Messages of the pointer only.
class PointerLog : public WindowProcedure {
 public:
  explicit PointerLog(Window* window) : mWindow(window) {}
  int64_t HandleWindowMessage(const Message& message) override {
    if (IsPointerMessage(message.mMessage)) mPointer.push_back(message);
    return mWindow->DefaultHandling(message);
  }
  Window* mWindow;
  std::vector<Message> mPointer;
};

class FullScreenWithWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    mServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp"});
    close(fds[1]);
    if (mServer < 0) {
      close(fds[0]);
      GTEST_FAIL() << "needs Xvfb (package xvfb)";
    }
    // Xvfb writes the number of the display it took once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    mManager = Spawn({"openbox", "--sm-disable"});
    if (mManager < 0) GTEST_FAIL() << "needs a window manager: openbox (package openbox)";
  }
  void TearDown() override {
    mWindow.Close();
    SDL_Quit();
    Stop(mManager);
    Stop(mServer);
  }

  // Pumps until the window covers the desktop; the window manager answers
  // the full-screen request in its own time.
  bool WaitForDesktopSize() {
    for (int i = 0; i < 500; ++i) {
      mWindow.PumpMessages();
      int w = 0, h = 0;
      SDL_GetWindowSize(mWindow.GetSdlWindow(), &w, &h);
      if (w == kDesktopWidth && h == kDesktopHeight) return true;
      SDL_Delay(10);
    }
    return false;
  }

  // Pumps until the window manager has framed the window (it then manages it).
  void WaitForFrame() {
    for (int i = 0; i < 300; ++i) {
      mWindow.PumpMessages();
      if (mWindow.GetFrameExtents().mTop > 0) return;
      SDL_Delay(10);
    }
  }

  pid_t mServer = -1;
  pid_t mManager = -1;
  WindowSdl mWindow;
  PointerLog mLog{&mWindow};
};

TEST_F(FullScreenWithWindowManager, PictureIsLetterboxedAndThePointerMapsThroughTheBars) {
  WindowStyle style;
  style.mTitle = "Full screen test";
  style.mClientX = 64;
  style.mClientY = 64;
  style.mClientWidth = kClientWidth;
  style.mClientHeight = kClientHeight;
  style.mVisible = true;
  ASSERT_TRUE(mWindow.Open(style)) << mWindow.GetError();
  mWindow.SetProcedure(&mLog);
  WaitForFrame();
  // Alt+Enter's way: the open window gets the full-screen style.
  style.mFullScreen = true;
  ASSERT_TRUE(mWindow.Open(style)) << mWindow.GetError();
  ASSERT_TRUE(WaitForDesktopSize()) << "the window never covered the desktop";

  // 320 x 240 in 1280 x 1024: scale 4, 1280 x 960 with bars of 32 above and below.
  const PresentRect r = LetterboxRect(kClientWidth, kClientHeight, kDesktopWidth, kDesktopHeight);
  ASSERT_EQ(r, (PresentRect{0, 32, 1280, 960}));

  DisplaySurface frame(kClientWidth, kClientHeight, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  frame.FillRaw(nullptr, kPictureColour);
  ASSERT_NE(mWindow.GetPresenter(), nullptr);
  mWindow.GetPresenter()->Present(frame);
  std::vector<uint32_t> shown;
  int32_t shownW = 0, shownH = 0;
  ASSERT_TRUE(mWindow.GetPresenter()->ReadWindowPixels(shown, shownW, shownH)) << SDL_GetError();
  ASSERT_EQ(shownW, kDesktopWidth);
  ASSERT_EQ(shownH, kDesktopHeight);
  const auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * static_cast<size_t>(shownW) + x] & 0xFFFFFFu; };
  const struct {
    int x, y;
    uint32_t colour;
  } probes[] = {{640, 16, 0}, {640, 31, 0}, {640, 32, kPictureColour}, {0, 512, kPictureColour},
                {1279, 512, kPictureColour}, {640, 991, kPictureColour}, {640, 992, 0}, {640, 1010, 0}};
  for (const auto& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;

  // Window pixels to the client's: through the scale and the top bar.
  const struct {
    int windowX, windowY, clientX, clientY;
  } points[] = {{0, 32, 0, 0}, {640, 512, 160, 120}, {1279, 991, 319, 239}, {4, 36, 1, 1}};
  for (const auto& p : points) {
    mLog.mPointer.clear();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = mWindow.GetSdlWindowId();
    press.button.button = SDL_BUTTON_LEFT;
    press.button.clicks = 1;
    press.button.x = p.windowX;
    press.button.y = p.windowY;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    mWindow.PumpMessages();
    ASSERT_FALSE(mLog.mPointer.empty()) << p.windowX << "," << p.windowY;
    const Message& m = mLog.mPointer.back();
    EXPECT_EQ(m.mMessage, WM_LBUTTONDOWN);
    EXPECT_EQ(GetXLParam(m.mLParam), p.clientX) << p.windowX << "," << p.windowY;
    EXPECT_EQ(GetYLParam(m.mLParam), p.clientY) << p.windowX << "," << p.windowY;
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&release), 1);
    mWindow.PumpMessages();
  }
}

}  // namespace
}  // namespace platform
