// The application's main window on a real SDL window: SDL's dummy driver
// without a display, the X server under Xvfb. Synthetic SDL events go
// through the window's messages, the application's queue and the widget
// manager to the screen on top (pointer) or with the focus (keys).
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include "platform/window/WindowSdl.h"
#include "tests/app/window/AppWindowFixture.h"

namespace Orvo::test {
namespace {

using namespace platform;

bool VideoAvailable() {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  WindowSdl probe;
  WindowStyle style;
  style.mClientWidth = 16;
  style.mClientHeight = 16;
  return probe.Open(style);
}

struct AppWindowSdlFixture : ::testing::Test {
  std::vector<std::string> log;
  RecordingWidget menu{"menu", &log};
  RecordingWidget dialog{"dialog", &log};
  std::unique_ptr<WindowTestApp> app;
  uint32_t windowId = 0;

  void SetUp() override {
    ASSERT_TRUE(VideoAvailable()) << "no video driver could open a window";
    app = std::make_unique<WindowTestApp>();
    app->SwitchScreenMode(true, false, true);
    auto* window = dynamic_cast<WindowSdl*>(app->mMainWindow);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    windowId = window->GetSdlWindowId();
    menu.Resize(0, 0, app->mWidth, app->mHeight);
    dialog.Resize(0, 0, app->mWidth, app->mHeight);
    app->mWidgetManager->AddChild(&menu);
    app->mWidgetManager->AddChild(&dialog);
    app->mWidgetManager->SetFocus(&dialog);
    // Whatever the window system says about the new window first.
    Pass();
    log.clear();
  }
  void TearDown() override {
    if (app != nullptr) app->mWidgetManager->RemoveAllChildren();
  }

  // One pass of the main loop's message handling.
  void Pass() {
    app->mMainWindow->PumpMessages();
    while (app->ProcessDeferredMessage()) {
    }
  }
  // The log without the pointer entering: on a real display the pointer
  // may have entered the new window already.
  std::vector<std::string> InputLog() const {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.find(":enter") == std::string::npos) out.push_back(line);
    return out;
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushMotion(int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  void PushButton(bool down, uint8_t button, uint8_t clicks, int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void PushKey(bool down, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    Push(e);
  }
};

TEST_F(AppWindowSdlFixture, ClicksReachTheScreenOnTop) {
  PushMotion(700, 40);
  PushButton(true, SDL_BUTTON_LEFT, 1, 700, 40);
  PushButton(false, SDL_BUTTON_LEFT, 1, 700, 40);
  PushButton(true, SDL_BUTTON_LEFT, 2, 700, 40);
  PushButton(false, SDL_BUTTON_LEFT, 2, 700, 40);
  Pass();
  EXPECT_EQ(InputLog(), (std::vector<std::string>{"dialog:move 700,40", "dialog:down 0x1", "dialog:drag 700,40",
                                                  "dialog:up 0x1", "dialog:down 0x2", "dialog:drag 700,40",
                                                  "dialog:up 0x1"}));
  EXPECT_TRUE(app->mMouseInWindow);
  // With the dialog gone the menu below gets the pointer.
  app->mWidgetManager->RemoveChild(&dialog);
  log.clear();
  PushMotion(10, 10);
  PushButton(true, SDL_BUTTON_RIGHT, 1, 10, 10);
  Pass();
  EXPECT_EQ(InputLog(), (std::vector<std::string>{"menu:move 10,10", "menu:down 1x1"}));
  EXPECT_TRUE(app->mMainWindow->HasCapture());
  PushButton(false, SDL_BUTTON_RIGHT, 1, 10, 10);
  Pass();
  EXPECT_FALSE(app->mMainWindow->HasCapture());
}

TEST_F(AppWindowSdlFixture, KeysAndTextReachTheFocusWidget) {
  PushKey(true, 'q', SDL_SCANCODE_Q);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = windowId;
  std::strcpy(text.text.text, "q\xC3\xA9");
  Push(text);
  PushKey(false, 'q', SDL_SCANCODE_Q);
  PushKey(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = windowId;
  wheel.wheel.y = -1;
  Push(wheel);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"dialog:keydown 81", "dialog:char 113", "dialog:char 233", "dialog:keyup 81",
                                           "dialog:keydown 8", "dialog:char 8", "dialog:wheel -1"}));
}

TEST_F(AppWindowSdlFixture, AltEnterAndAltF4) {
  PushKey(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
  PushKey(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  Pass();
  EXPECT_FALSE(app->mWindowed);
  EXPECT_FALSE(app->mAltDown);  // forgotten after the switch
  EXPECT_NE(SDL_GetWindowFlags(dynamic_cast<WindowSdl*>(app->mMainWindow)->GetSdlWindow()) &
                SDL_WINDOW_FULLSCREEN_DESKTOP,
            0u);
  PushKey(true, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
  Pass();
  EXPECT_EQ(app->mCloseRequests, 1);
  EXPECT_TRUE(app->mShutdown);
}

TEST_F(AppWindowSdlFixture, TimerTicksEveryFrame) {
  app->mInMainLoop = true;
  PushMotion(5, 5);
  Pass();
  const uint32_t before = app->mLastTimerTick;
  SDL_Delay(static_cast<uint32_t>(app->mFrameTime) * 2);
  Pass();
  EXPECT_NE(app->mLastTimerTick, before);
  EXPECT_TRUE(app->mMouseInWindow);  // the pointer stays where the last move put it
}

}  // namespace
}  // namespace Orvo::test
