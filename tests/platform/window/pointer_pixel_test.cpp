// The pointer keeps its picture pixel across a change of screen mode, as the
// game asks when Alt+Enter switches (Open with the new style, then
// SetPointer at the pixel the pointer was over), on a 1920 x 1080 desktop
// with a window manager, the picture 1280 x 768. Going to a window that the
// manager gives a size of its own (i3 tiles it), the pointer goes through
// the size and place the window has, not the ones asked for; with an
// ordinary manager it still ends over its pixel of the asked-for window.
// After the manager moved the window away and back under a pointer that
// stood still, the program knows the pointer's pixel, and full screen puts
// the pointer over it.

// Test labels: realwindow
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <source_location>
#include <string>

#include "platform/window/Presenter.h"
#include "platform/window/WindowSdl.h"
#include "platform/window/x11/X11WindowSize.h"
#include "tests/platform/window/VirtualXServer.h"

// Last: the X headers' names (None, Success) stay out of those above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "tests/platform/window/XDesktop.h"

namespace platform {
namespace pointer_pixel_test {
namespace {

using namespace std::chrono_literals;
using xtest::Manager;
using xtest::Rect;

constexpr int kDesktopWidth = 1920, kDesktopHeight = 1080;
constexpr int kPictureWidth = 1280, kPictureHeight = 768;

// The window the game asks for out of full screen: the picture's size, its
// frame where the placement rule puts it.
WindowStyle GameStyle(bool fullScreen) {
  WindowStyle style;
  style.mTitle = "Pointer pixel test";
  style.mFullScreen = fullScreen;
  style.mClientX = 320;
  style.mClientY = 129;
  style.mClientWidth = kPictureWidth;
  style.mClientHeight = kPictureHeight;
  style.mVisible = true;
  return style;
}

std::string ManagerCase(const ::testing::TestParamInfo<Manager>& info) { return xtest::ManagerLabel(info.param); }

class PointerOnDesktop : public ::testing::TestWithParam<Manager> {
 protected:
  void SetUp() override {
    const std::string missing = mDesktop.Start(kDesktopWidth, kDesktopHeight, GetParam());
    ASSERT_TRUE(missing.empty()) << missing;
    setenv("DISPLAY", mDesktop.Variable().substr(std::string("DISPLAY=").size()).c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    // The program asks for the frame before it places its window; a window
    // placed without it is placed again once framed, a move of its own.
    mWindow.GetFrameExtents();
  }
  void TearDown() override {
    mWindow.Close();
    SDL_Quit();
  }

  ::Window GameWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(mWindow.GetSdlWindow(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
  }

  // Pumps the window's messages, as the game's frames do, until `done`.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                 std::source_location where = std::source_location::current()) {
    const xtest::Deadline deadline("the window's messages pumped for " + std::to_string(limit.count()) + " ms",
                                   limit + 1min, where);
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      mWindow.PumpMessages();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      SDL_Delay(10);
    }
  }
  // The window's client area once it has stood still for 30 pumps.
  bool PumpUntilStill(const std::function<bool(const Rect&)>& wanted, Rect* area,
                      std::source_location where = std::source_location::current()) {
    Rect last;
    int still = 0;
    return PumpUntil(
        [&] {
          if (!mDesktop.PlaceOnScreen(GameWindow(), area)) return false;
          still = *area == last ? still + 1 : 0;
          last = *area;
          return still >= 30 && wanted(*area);
        },
        10s, where);
  }

  void MovePointer(int x, int y) {
    XWarpPointer(mDesktop.GetDisplay(), 0, mDesktop.Root(), 0, 0, 0, 0, x, y);
    XSync(mDesktop.GetDisplay(), False);
  }
  // The picture pixel under the pointer, the picture laid out in the
  // window's client area as the presenter lays it out; false while the
  // window is not on the screen.
  bool PictureUnderPointer(int* x, int* y) {
    Rect area;
    if (!mDesktop.PlaceOnScreen(GameWindow(), &area)) return false;
    ::Window root = 0, child = 0;
    int screenX = 0, screenY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(mDesktop.GetDisplay(), mDesktop.Root(), &root, &child, &screenX, &screenY, &windowX, &windowY,
                  &mask);
    const PresentRect r = LetterboxRect(kPictureWidth, kPictureHeight, area.width, area.height);
    if (r.mWidth <= 0 || r.mHeight <= 0) return false;
    *x = static_cast<int>(std::floor((screenX - area.x - r.mX) * static_cast<double>(kPictureWidth) / r.mWidth));
    *y = static_cast<int>(std::floor((screenY - area.y - r.mY) * static_cast<double>(kPictureHeight) / r.mHeight));
    return true;
  }
  // Pumps until the pointer stands over the picture pixel (or the time is
  // up), and tells where it stands then.
  ::testing::AssertionResult PointerEndsOver(int pixelX, int pixelY) {
    int x = -1, y = -1;
    PumpUntil([&] { return PictureUnderPointer(&x, &y) && std::abs(x - pixelX) <= 1 && std::abs(y - pixelY) <= 1; },
              3s);
    // Still there a moment later: nothing moves it off again.
    for (const auto end = std::chrono::steady_clock::now() + 300ms; std::chrono::steady_clock::now() < end;
         SDL_Delay(10))
      mWindow.PumpMessages();
    if (!PictureUnderPointer(&x, &y)) return ::testing::AssertionFailure() << "the window is not on the screen";
    if (std::abs(x - pixelX) > 1 || std::abs(y - pixelY) > 1)
      return ::testing::AssertionFailure() << "the pointer stands over picture pixel " << x << "," << y << ", not "
                                           << pixelX << "," << pixelY;
    return ::testing::AssertionSuccess();
  }

  xtest::XDesktop mDesktop;
  WindowSdl mWindow;
};

class PointerGoingToAWindow : public PointerOnDesktop {};

// Full screen to a window with the pointer on picture pixel 384,284 (the
// screen's 600,400: the picture as 1800 x 1080 between bars of 60). i3
// tiles the window 1916 x 1058 at 2,20 and never gives it the size asked
// for; the pointer was put where its pixel lies in the asked-for window at
// the rule's place, over pixel 454,278 of the picture in the tile. Openbox
// gives the asked-for window: the pointer ends over its pixel there too.
TEST_P(PointerGoingToAWindow, EndsOverItsPicturePixelInTheWindowTheManagerGives) {
  ASSERT_TRUE(mWindow.Open(GameStyle(true))) << mWindow.GetError();
  Rect area;
  ASSERT_TRUE(PumpUntilStill([&](const Rect& a) { return a == Rect{0, 0, kDesktopWidth, kDesktopHeight}; }, &area))
      << "the window never covered the desktop: " << area;
  MovePointer(600, 400);
  int32_t pixelX = -1, pixelY = -1;
  ASSERT_TRUE(PumpUntil([&] { return mWindow.GetPointer(&pixelX, &pixelY) && pixelX == 384 && pixelY == 284; }, 10s))
      << "the window saw the pointer over " << pixelX << "," << pixelY;

  // Alt+Enter's way.
  ASSERT_TRUE(mWindow.Open(GameStyle(false))) << mWindow.GetError();
  mWindow.SetPointer(pixelX, pixelY);
  ASSERT_TRUE(PumpUntilStill([&](const Rect& a) { return a.width < kDesktopWidth; }, &area))
      << "the window never left full screen: " << area;
  EXPECT_TRUE(PointerEndsOver(pixelX, pixelY)) << "in the window " << area;
}

INSTANTIATE_TEST_SUITE_P(Managers, PointerGoingToAWindow, ::testing::Values(Manager::I3, Manager::Openbox),
                         ManagerCase);

class PointerAfterTheWindowMoved : public PointerOnDesktop {};

// A window with the pointer resting on its pixel 600,400; the manager moves
// the window 200 right and 150 down under it (as a keyboard move or a tool
// does), then back. The program was told of the pointer's place after the
// move but not SDL, which then took the move back for no change: the
// program kept 400,250, and full screen put the pointer there.
TEST_P(PointerAfterTheWindowMoved, FullScreenPutsItOverItsPicturePixel) {
  ASSERT_TRUE(mWindow.Open(GameStyle(false))) << mWindow.GetError();
  Rect home;
  ASSERT_TRUE(PumpUntilStill([&](const Rect& a) { return a.width == kPictureWidth; }, &home))
      << "the window never stood at its size: " << home;
  MovePointer(home.x + 600, home.y + 400);
  int32_t pixelX = -1, pixelY = -1;
  ASSERT_TRUE(PumpUntil([&] { return mWindow.GetPointer(&pixelX, &pixelY) && pixelX == 600 && pixelY == 400; }, 10s))
      << "the window saw the pointer over " << pixelX << "," << pixelY;

  // The window placed by its own corner is moved by it.
  for (const auto& [x, y] : {std::pair{home.x + 200, home.y + 150}, std::pair{home.x, home.y}}) {
    XMoveWindow(mDesktop.GetDisplay(), GameWindow(), x, y);
    XSync(mDesktop.GetDisplay(), False);
    Rect area;
    ASSERT_TRUE(PumpUntilStill([&](const Rect& a) { return a.x == x && a.y == y; }, &area))
        << "the manager never moved the window to " << x << "," << y << ": " << area;
  }
  ASSERT_TRUE(mWindow.GetPointer(&pixelX, &pixelY)) << "the program takes the pointer for outside the window";
  EXPECT_EQ(pixelX, 600) << "after the move away and back, the program has the pointer at " << pixelX << "," << pixelY;
  EXPECT_EQ(pixelY, 400) << "after the move away and back, the program has the pointer at " << pixelX << "," << pixelY;

  // Alt+Enter's way.
  ASSERT_TRUE(mWindow.Open(GameStyle(true))) << mWindow.GetError();
  mWindow.SetPointer(pixelX, pixelY);
  Rect area;
  ASSERT_TRUE(PumpUntilStill([&](const Rect& a) { return a == Rect{0, 0, kDesktopWidth, kDesktopHeight}; }, &area))
      << "the window never covered the desktop: " << area;
  EXPECT_TRUE(PointerEndsOver(600, 400));
}

INSTANTIATE_TEST_SUITE_P(Managers, PointerAfterTheWindowMoved, ::testing::Values(Manager::Openbox, Manager::Icewm),
                         ManagerCase);

}  // namespace
}  // namespace pointer_pixel_test
}  // namespace platform
