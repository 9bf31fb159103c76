/*
 * Tests the SDL window by pushing made-up SDL events into SDL's queue and checking the messages
 * that a pump hands to the window's procedure. The fixture opens one visible window, lets it
 * settle and clears the log, so a test starts with nothing recorded. Further tests cover waking a
 * wait from another thread, peeking for a quit, switching between windowed and full screen,
 * presenting a frame, the clipboard and the capture. They may run on a real display, so most
 * checks look at a filtered log that leaves out what a window manager sends by itself.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/window/DisplaySurface.h"
#include "platform/window/WindowSdl.h"

namespace platform {
namespace {

// Without a display the tests use SDL's dummy driver; under Xvfb they run on
// the X server.
void ChooseVideoDriver() {
  // A driver chosen from outside wins. The choice has to be made before SDL starts its video part,
  // which reads this variable then, so SetUp calls this ahead of Open.
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
}

// Logs each message and then lets the window's default handling act on it, so a WM_CLOSE here
// really closes the window.
class RecordingProcedure : public WindowProcedure {
 public:
  explicit RecordingProcedure(Window* window) : mWindow(window) {}
  int64_t HandleWindowMessage(const Message& message) override {
    mSeen.push_back(message);
    return mWindow->DefaultHandling(message);
  }
  // The messages of interest, without paints, moves and activation that a
  // window manager may send at any time.
  std::vector<Message> Input() const {
    std::vector<Message> out;
    for (const Message& m : mSeen) {
      // A message type missing from this list does not show in the counts the tests check;
      // WM_SYSKEYUP is one such. A test that must see everything reads mSeen.
      if (m.mMessage == WM_KEYDOWN || m.mMessage == WM_KEYUP || m.mMessage == WM_CHAR ||
          m.mMessage == WM_SYSKEYDOWN || m.mMessage == WM_SYSCHAR || m.mMessage == WM_CLOSE ||
          m.mMessage == WM_SYSCOMMAND || IsPointerMessage(m.mMessage) || m.mMessage == WM_MOUSEWHEEL) {
        out.push_back(m);
      }
    }
    return out;
  }
  Window* mWindow;
  std::vector<Message> mSeen;
};

class WindowSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ChooseVideoDriver();
    // The last two bytes are an e with an acute accent in UTF-8, so the window opens with a title
    // beyond ASCII.
    mStyle.mTitle = "Window test \xC3\xA9";
    mStyle.mClientX = 64;
    mStyle.mClientY = 64;
    mStyle.mClientWidth = 320;
    mStyle.mClientHeight = 240;
    mStyle.mVisible = true;
    ASSERT_TRUE(mWindow.Open(mStyle)) << "no video driver could open a window: " << mWindow.GetError();
    mWindow.SetProcedure(&mProc);
    // Let the window settle: a window manager may move and focus it.
    for (int i = 0; i < 5; ++i) {
      mWindow.PumpMessages();
      SDL_Delay(10);
    }
    // Drops what arrived during the roughly 50 ms of settling.
    mProc.mSeen.clear();
  }

  // Takes the event by value, so the window's id can be filled in without changing the caller's
  // copy. SDL_QUIT belongs to no window and passes unchanged. A failed push marks the test as
  // failed but returns only from here; the test body goes on.
  void Push(SDL_Event e) {
    // Window events carry the window; others say which window had the focus.
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) e.key.windowID = mWindow.GetSdlWindowId();
    if (e.type == SDL_TEXTINPUT) e.text.windowID = mWindow.GetSdlWindowId();
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = mWindow.GetSdlWindowId();
    if (e.type == SDL_MOUSEMOTION) e.motion.windowID = mWindow.GetSdlWindowId();
    if (e.type == SDL_WINDOWEVENT) e.window.windowID = mWindow.GetSdlWindowId();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Declared ahead of mProc, whose initialiser takes its address.
  WindowSdl mWindow;
  RecordingProcedure mProc{&mWindow};
  WindowStyle mStyle;
};

TEST_F(WindowSdlTest, PushedEventsArriveAsMessages) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = 'b';
  key.key.keysym.scancode = SDL_SCANCODE_B;
  Push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "b");
  Push(text);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  // The click count of 2 is what turns this press into WM_LBUTTONDBLCLK.
  press.button.clicks = 2;
  press.button.x = 30;
  press.button.y = 40;
  Push(press);
  mWindow.PumpMessages();
  const std::vector<Message> got = mProc.Input();
  // Exactly three: the key press makes no WM_CHAR of its own, the text event does. The key message
  // carries the key code, a capital 'B' for the letter key, and the WM_CHAR the typed 'b'.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].mMessage, WM_KEYDOWN);
  EXPECT_EQ(got[0].mWParam, static_cast<uint64_t>('B'));
  EXPECT_EQ(got[1].mMessage, WM_CHAR);
  EXPECT_EQ(got[1].mWParam, static_cast<uint64_t>('b'));
  EXPECT_EQ(got[2].mMessage, WM_LBUTTONDBLCLK);
  EXPECT_EQ(GetXLParam(got[2].mLParam), 30);
  EXPECT_EQ(GetYLParam(got[2].mLParam), 40);
  int32_t x = 0, y = 0;
  // A pushed event does not move the real mouse, so this position was taken from the press.
  EXPECT_TRUE(mWindow.GetPointer(&x, &y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

TEST_F(WindowSdlTest, AWakeFromAnotherThreadEndsAWaitAndIsNoMessage) {
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mWindow.Wake();
  });
  const auto start = std::chrono::steady_clock::now();
  mWindow.WaitForMessages(60000);
  const auto waited = std::chrono::steady_clock::now() - start;
  waker.join();
  EXPECT_LT(waited, std::chrono::seconds(30));
  mWindow.PumpMessages();
  EXPECT_TRUE(mProc.Input().empty()) << "the wake reached the procedure as input";
  // Goes through the whole log, because Input would filter out an unknown message and hide a wake
  // delivered as one.
  for (const Message& m : mProc.mSeen) EXPECT_LT(m.mMessage, static_cast<uint32_t>(WM_USER)) << "a wake is no message";
}

TEST_F(WindowSdlTest, AltF4AndTheCloseButtonAskToClose) {
  SDL_Event altF4{};
  altF4.type = SDL_KEYDOWN;
  altF4.key.keysym.sym = SDLK_F4;
  altF4.key.keysym.scancode = SDL_SCANCODE_F4;
  // With Alt held, F4 arrives as WM_SYSKEYDOWN; the default handling turns that into WM_SYSCOMMAND
  // and then WM_CLOSE, each passing through the procedure.
  altF4.key.keysym.mod = KMOD_LALT;
  Push(altF4);
  mWindow.PumpMessages();
  std::vector<Message> got = mProc.Input();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].mMessage, WM_SYSKEYDOWN);
  EXPECT_EQ(got[1].mMessage, WM_SYSCOMMAND);
  EXPECT_EQ(got[2].mMessage, WM_CLOSE);
  // The recording procedure lets the default close the window.
  EXPECT_FALSE(mWindow.IsOpen());
  // Alt+F4 closed the window, so it is opened again for the second half, and the log is cleared to
  // count from zero.
  ASSERT_TRUE(mWindow.Open(mStyle));
  mProc.mSeen.clear();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  mWindow.PumpMessages();
  got = mProc.Input();
  // One message for each event, in the order pushed. The window in the message tells them apart:
  // the close button names the main window, the quit of the whole program the invisible one.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].mWindow, kMainWindowId);
  EXPECT_EQ(got[1].mWindow, kInvisibleWindowId);
}

// Long work on the main thread peeks for a quit (SIGTERM arrives as one) or
// a close of the window; what it sees stays queued for the next pump.
TEST_F(WindowSdlTest, AWaitingQuitOrCloseIsSeenAndLeftForThePump) {
  // Empties the queue first, so that the answer below depends only on what the test pushes.
  mWindow.PumpMessages();
  EXPECT_FALSE(mWindow.IsQuitPending());
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  Push(moved);
  EXPECT_FALSE(mWindow.IsQuitPending()) << "other window events are no close";
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  // The moved event still waits ahead of the close, so the peek has to look past it.
  EXPECT_TRUE(mWindow.IsQuitPending());
  EXPECT_TRUE(mWindow.IsQuitPending()) << "a peek takes nothing";
  mProc.mSeen.clear();
  mWindow.PumpMessages();
  const std::vector<Message> got = mProc.Input();
  // Calling back() on an empty vector is undefined, hence the assertion that stops the test first.
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().mMessage, WM_CLOSE);
  // The quit SIGTERM becomes is seen with or without the window.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(mWindow.IsQuitPending());
  mWindow.PumpMessages();
  // The pump took the quit, so nothing is pending any more.
  EXPECT_FALSE(mWindow.IsQuitPending());
}

TEST_F(WindowSdlTest, ModesSwitchOnTheOneWindow) {
  // Kept to compare after each switch: a mode change must alter this window and not replace it.
  SDL_Window* sdlWindow = mWindow.GetSdlWindow();
  int32_t desktopW = 0, desktopH = 0;
  mWindow.GetDesktopSize(&desktopW, &desktopH);
  ASSERT_GT(desktopW, 0);
  ASSERT_GT(desktopH, 0);
  const ScreenRect work = mWindow.GetWorkArea();
  EXPECT_GT(work.mWidth, 0);
  EXPECT_LE(work.mWidth, desktopW);

  WindowStyle full = mStyle;
  full.mFullScreen = true;
  ASSERT_TRUE(mWindow.Open(full));
  EXPECT_EQ(mWindow.GetSdlWindow(), sdlWindow);
  EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  ASSERT_TRUE(mWindow.Open(mStyle));
  // SDL's desktop full screen flag contains this bit, so a zero here rules out both kinds of full
  // screen.
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdlWindow, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);

  // The presenter draws into the same window.
  ASSERT_NE(mWindow.GetPresenter(), nullptr);
  // The same size as the client area, so the picture needs no scaling or bars.
  DisplaySurface frame(320, 240, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  frame.FillRaw(nullptr, 0x00FF0000u);
  mWindow.GetPresenter()->Present(frame);
  EXPECT_EQ(mWindow.GetSdlWindow(), sdlWindow);
  std::vector<uint32_t> shown;
  int32_t shownW = 0, shownH = 0;
  // Where the window cannot be read back, the pixel check is skipped.
  if (mWindow.GetPresenter()->ReadWindowPixels(shown, shownW, shownH)) {
    ASSERT_EQ(shownW, 320);
    // The centre pixel, at index 120 * 320 + 160 = 38560. The frame was filled with 0x00FF0000;
    // reading back gives the same red with the top byte set to FF.
    EXPECT_EQ(shown[static_cast<size_t>(120 * shownW + 160)], 0xFFFF0000u);
  }

  mWindow.SetTitle("Other");
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Other");
  mWindow.Show(SW_HIDE);
  EXPECT_EQ(mWindow.GetPlacement().mShowCmd, SW_HIDE);
  mWindow.Show(SW_SHOWNORMAL);
  EXPECT_EQ(mWindow.GetPlacement().mShowCmd, SW_SHOWNORMAL);
}

TEST_F(WindowSdlTest, ClipboardKeepsText) {
  // The three escaped bytes are the euro sign in UTF-8; the space after them ends the last hex
  // escape. The text has to come back byte for byte.
  const std::string text = "crash \xE2\x82\xAC report";
  mWindow.SetClipboardText(text);
  EXPECT_EQ(mWindow.GetClipboardText(), text);
}

TEST_F(WindowSdlTest, CaptureIsTracked) {
  EXPECT_FALSE(mWindow.HasCapture());
  mWindow.SetCapture(true);
  EXPECT_TRUE(mWindow.HasCapture());
  mWindow.SetCapture(false);
  EXPECT_FALSE(mWindow.HasCapture());
}

}  // namespace
}  // namespace platform
