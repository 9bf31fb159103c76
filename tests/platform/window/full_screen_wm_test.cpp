// Full screen on an X server, as a player has it: the test starts its own
// virtual X server (1280 x 1024), with an ordinary window manager or with
// none, and opens the main window full screen with a 320 x 240 client.
// With a window manager the window covers the desktop, the picture shows
// letterboxed and centred at the largest scale that fits, whether the SDL
// presenter or OpenGL shows it, and pointer positions map back through the
// bars. With none, nothing grants the desktop's size to a window switched
// to full screen: the window takes it itself. However late a window manager
// answers (one stopped for a while), each frame is laid out for the size
// the window has when it is drawn, and going to a window the pointer never
// stands outside the coming window.

// Test labels: realwindow
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/GlSystem.h"
#include "platform/window/DisplaySurface.h"
#include "platform/window/Presenter.h"
#include "platform/window/WindowSdl.h"
#include "platform/window/x11/X11WindowSize.h"
#include "tests/platform/window/VirtualXServer.h"

// Last: the X headers' names (None, Success) stay out of those above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "tests/platform/window/PointerWatch.h"

extern char** environ;

namespace platform {
namespace {

constexpr int32_t kDesktopWidth = 1280;
constexpr int32_t kDesktopHeight = 1024;
constexpr int32_t kClientWidth = 320;
constexpr int32_t kClientHeight = 240;
constexpr uint32_t kPictureColour = 0x00FF0000u;

using xtest::Spawn;
using xtest::Stop;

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

// A virtual X server of the desktop's size, with or without a window
// manager.
class VirtualDesktop : public ::testing::Test {
 protected:
  void StartServer() {
    const std::string number = xtest::StartXvfb(kDesktopWidth, kDesktopHeight, &mServer);
    if (mServer < 0) GTEST_FAIL() << "needs Xvfb (package xvfb)";
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
  }
  void TearDown() override {
    SDL_Quit();
    // A manager a test stopped ends only once it runs again.
    if (mManager > 0) kill(mManager, SIGCONT);
    Stop(mManager);
    Stop(mServer);
  }

  pid_t mServer = -1;
  pid_t mManager = -1;
};

class FullScreenWithWindowManager : public VirtualDesktop {
 protected:
  void SetUp() override;
};

class FullScreenWithoutWindowManager : public VirtualDesktop {
 protected:
  void SetUp() override { StartServer(); }
};

// Pumps until the window covers the desktop; the window manager answers
// the full-screen request in its own time.
bool WaitForDesktopSize(WindowSdl& window) {
  for (int i = 0; i < 500; ++i) {
    window.PumpMessages();
    int w = 0, h = 0;
    SDL_GetWindowSize(window.GetSdlWindow(), &w, &h);
    if (w == kDesktopWidth && h == kDesktopHeight) return true;
    SDL_Delay(10);
  }
  return false;
}

// Pumps until the window manager has framed the window (it then manages it).
void WaitForFrame(WindowSdl& window) {
  for (int i = 0; i < 300; ++i) {
    window.PumpMessages();
    if (window.GetFrameExtents().mTop > 0) return;
    SDL_Delay(10);
  }
}

// Pushes a left-button press or release (type) at a window pixel and pumps
// it through to the window's procedure.
bool PushLeftButton(WindowSdl& window, Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = window.GetSdlWindowId();
  event.button.button = SDL_BUTTON_LEFT;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  if (SDL_PushEvent(&event) != 1) return false;
  window.PumpMessages();
  return true;
}

// How the frame reaches the window.
enum class Shown { kSdlPresenter, kOpenGl };

// Shows the frame in the window as the display does on that path and reads
// back what the window got, rows from the top.
::testing::AssertionResult ShowAndRead(Shown way, WindowSdl& window, const SurfacePtr& frame,
                                       std::vector<uint32_t>& shown, int32_t& width, int32_t& height) {
  if (way == Shown::kSdlPresenter) {
    if (window.GetPresenter() == nullptr) return ::testing::AssertionFailure() << "no presenter";
    window.GetPresenter()->Present(*frame);
    if (!window.GetPresenter()->ReadWindowPixels(shown, width, height))
      return ::testing::AssertionFailure() << SDL_GetError();
    return ::testing::AssertionSuccess();
  }
  std::string error;
  std::unique_ptr<GlSystem> gl = GlSystem::Create(&window, error);
  if (gl == nullptr) return ::testing::AssertionFailure() << "no OpenGL on the window: " << error;
  if (!gl->GetRenderer().AddTarget(frame)) return ::testing::AssertionFailure() << "the frame is no target";
  SDL_GL_GetDrawableSize(window.GetSdlWindow(), &width, &height);
  const SurfaceRect source{0, 0, frame->GetWidth(), frame->GetHeight()};
  // The renderer's half of the present, read back before the swap (after
  // it the back buffer's content is undefined).
  if (!gl->GetRenderer().Present(*frame, source, width, height))
    return ::testing::AssertionFailure() << "the renderer did not present";
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  gl->GetFunctions().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  shown.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // OpenGL counts the window's rows from the bottom.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = rgba.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + x) * 4;
      shown[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  }
  // The whole present, as the display makes it: the quad again and the swap.
  if (gl->Present(frame, source, false) != kDisplayOk)
    return ::testing::AssertionFailure() << "the present with its swap failed";
  return ::testing::AssertionSuccess();
}

// A shown window of the client size at (64, 64).
WindowStyle ShownWindowStyle(const char* title) {
  WindowStyle style;
  style.mTitle = title;
  style.mClientX = 64;
  style.mClientY = 64;
  style.mClientWidth = kClientWidth;
  style.mClientHeight = kClientHeight;
  style.mVisible = true;
  return style;
}

// The test's own connection to the X server, as another client (a window
// manager) has one: it sizes the program's window and reads the screen.
class OtherClient {
 public:
  OtherClient() : mDisplay(XOpenDisplay(nullptr)) {}
  ~OtherClient() {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
  }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;
  bool IsOpen() const { return mDisplay != nullptr; }
  // Whether the window manager is up: it names its check window on the root
  // window once it manages windows. One that comes up after a window was
  // shown takes that window over as it stands.
  bool WaitForManager() {
    const Atom check = XInternAtom(mDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0; i < 6000; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      const bool named = XGetWindowProperty(mDisplay, DefaultRootWindow(mDisplay), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &after, &data) == 0 &&
                         data != nullptr && count == 1;
      if (data != nullptr) XFree(data);
      if (named) return true;
      SDL_Delay(10);
    }
    return false;
  }
  void Resize(WindowSdl& window, int width, int height) {
    XResizeWindow(mDisplay, XWindowOf(window), static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(mDisplay, False);
  }
  // The window's pixel as the screen shows it, 0xRRGGBB.
  uint32_t ScreenPixel(WindowSdl& window, int x, int y) {
    XImage* image = XGetImage(mDisplay, XWindowOf(window), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xDEADu;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
  }
  void Pointer(int* x, int* y) {
    ::Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, x, y, &wx, &wy, &mask);
  }
  void MovePointer(int x, int y) {
    XWarpPointer(mDisplay, 0, DefaultRootWindow(mDisplay), 0, 0, 0, 0, x, y);
    XSync(mDisplay, False);
  }
  // The window's client area's top-left corner on the screen.
  void Origin(WindowSdl& window, int* x, int* y) {
    ::Window child = 0;
    XTranslateCoordinates(mDisplay, XWindowOf(window), DefaultRootWindow(mDisplay), 0, 0, x, y, &child);
  }
  // Whether the screen point lies in the window's client area.
  bool Inside(WindowSdl& window, int x, int y) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(mDisplay, XWindowOf(window), &a) == 0) return false;
    int left = 0, top = 0;
    Origin(window, &left, &top);
    return x >= left && y >= top && x < left + a.width && y < top + a.height;
  }

  static ::Window XWindowOf(WindowSdl& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window.GetSdlWindow(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
  }

 private:
  Display* mDisplay;
};

// Each test starts once the manager is up: a window shown before that is
// taken over as it stands, or never reported shown.
void FullScreenWithWindowManager::SetUp() {
  StartServer();
  if (HasFatalFailure()) return;
  mManager = Spawn({"openbox", "--sm-disable"});
  if (mManager < 0) GTEST_FAIL() << "needs a window manager: openbox (package openbox)";
  OtherClient client;
  ASSERT_TRUE(client.IsOpen());
  ASSERT_TRUE(client.WaitForManager()) << "openbox did not come up";
}

using xtest::PointerWatch;

TEST_F(FullScreenWithWindowManager, PictureIsLetterboxedAndThePointerMapsThroughTheBars) {
  // 320 x 240 in 1280 x 1024: scale 4, 1280 x 960 with bars of 32 above and below.
  const PresentRect r = LetterboxRect(kClientWidth, kClientHeight, kDesktopWidth, kDesktopHeight);
  ASSERT_EQ(r, (PresentRect{0, 32, 1280, 960}));

  const struct {
    const char* name;
    Shown way;
  } ways[] = {{"SDL presenter", Shown::kSdlPresenter}, {"OpenGL", Shown::kOpenGl}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    WindowSdl window;
    PointerLog log{&window};
    WindowStyle style = ShownWindowStyle("Full screen test");
    ASSERT_TRUE(window.Open(style)) << window.GetError();
    window.SetProcedure(&log);
    WaitForFrame(window);
    // Alt+Enter's way: the open window gets the full-screen style.
    style.mFullScreen = true;
    ASSERT_TRUE(window.Open(style)) << window.GetError();
    ASSERT_TRUE(WaitForDesktopSize(window)) << "the window never covered the desktop";

    auto frame = std::make_shared<DisplaySurface>(kClientWidth, kClientHeight, SurfaceFormat::Xrgb8888(),
                                                  SurfaceMemory::kSystem);
    frame->FillRaw(nullptr, kPictureColour);
    std::vector<uint32_t> shown;
    int32_t shownW = 0, shownH = 0;
    ASSERT_TRUE(ShowAndRead(way.way, window, frame, shown, shownW, shownH));
    ASSERT_EQ(shownW, kDesktopWidth);
    ASSERT_EQ(shownH, kDesktopHeight);
    const auto at = [&](int x, int y) {
      return shown[static_cast<size_t>(y) * static_cast<size_t>(shownW) + x] & 0xFFFFFFu;
    };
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
      log.mPointer.clear();
      ASSERT_TRUE(PushLeftButton(window, SDL_MOUSEBUTTONDOWN, p.windowX, p.windowY)) << SDL_GetError();
      ASSERT_FALSE(log.mPointer.empty()) << p.windowX << "," << p.windowY;
      const Message& m = log.mPointer.back();
      EXPECT_EQ(m.mMessage, WM_LBUTTONDOWN);
      EXPECT_EQ(GetXLParam(m.mLParam), p.clientX) << p.windowX << "," << p.windowY;
      EXPECT_EQ(GetYLParam(m.mLParam), p.clientY) << p.windowX << "," << p.windowY;
      ASSERT_TRUE(PushLeftButton(window, SDL_MOUSEBUTTONUP, p.windowX, p.windowY)) << SDL_GetError();
    }
  }
}

// No window manager: nothing answers the full-screen request, so the window
// covers the desktop itself, and everything that lays the picture out takes
// that size from the start: SDL's figure, the presenter (letterboxed as with
// a manager) and the pointer's mapping. Back to a window it has its client
// size again.
TEST_F(FullScreenWithoutWindowManager, TheWindowCoversTheDesktopItself) {
  WindowSdl window;
  PointerLog log{&window};
  WindowStyle style = ShownWindowStyle("Full screen test");
  ASSERT_TRUE(window.Open(style)) << window.GetError();
  window.SetProcedure(&log);
  // Alt+Enter's way, twice: into full screen, back, and in again.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("full screen, time " + std::to_string(round));
    if (round == 2) {
      style.mFullScreen = false;
      ASSERT_TRUE(window.Open(style)) << window.GetError();
      window.PumpMessages();
      int32_t w = 0, h = 0;
      ASSERT_TRUE(QueryX11WindowSize(window.GetSdlWindow(), &w, &h));
      EXPECT_EQ(w, kClientWidth) << "the window keeps the desktop's size";
      EXPECT_EQ(h, kClientHeight);
    }
    style.mFullScreen = true;
    ASSERT_TRUE(window.Open(style)) << window.GetError();
    window.PumpMessages();

    int32_t realW = 0, realH = 0;
    ASSERT_TRUE(QueryX11WindowSize(window.GetSdlWindow(), &realW, &realH));
    EXPECT_EQ(realW, kDesktopWidth);
    EXPECT_EQ(realH, kDesktopHeight);
    int sdlW = 0, sdlH = 0;
    SDL_GetWindowSize(window.GetSdlWindow(), &sdlW, &sdlH);
    EXPECT_EQ(sdlW, kDesktopWidth) << "SDL lays the picture out for a size the window does not have";
    EXPECT_EQ(sdlH, kDesktopHeight);

    auto frame = std::make_shared<DisplaySurface>(kClientWidth, kClientHeight, SurfaceFormat::Xrgb8888(),
                                                  SurfaceMemory::kSystem);
    frame->FillRaw(nullptr, kPictureColour);
    std::vector<uint32_t> shown;
    int32_t shownW = 0, shownH = 0;
    ASSERT_TRUE(ShowAndRead(Shown::kSdlPresenter, window, frame, shown, shownW, shownH));
    ASSERT_EQ(shownW, kDesktopWidth);
    ASSERT_EQ(shownH, kDesktopHeight);
    const auto at = [&](int x, int y) {
      return shown[static_cast<size_t>(y) * static_cast<size_t>(shownW) + x] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(640, 31), 0u);
    EXPECT_EQ(at(640, 32), kPictureColour);
    EXPECT_EQ(at(1279, 991), kPictureColour);
    EXPECT_EQ(at(640, 992), 0u);

    const struct {
      int windowX, windowY, clientX, clientY;
    } points[] = {{0, 32, 0, 0}, {640, 512, 160, 120}, {1279, 991, 319, 239}};
    for (const auto& p : points) {
      log.mPointer.clear();
      ASSERT_TRUE(PushLeftButton(window, SDL_MOUSEBUTTONDOWN, p.windowX, p.windowY)) << SDL_GetError();
      ASSERT_FALSE(log.mPointer.empty()) << p.windowX << "," << p.windowY;
      EXPECT_EQ(GetXLParam(log.mPointer.back().mLParam), p.clientX);
      EXPECT_EQ(GetYLParam(log.mPointer.back().mLParam), p.clientY);
      ASSERT_TRUE(PushLeftButton(window, SDL_MOUSEBUTTONUP, p.windowX, p.windowY)) << SDL_GetError();
    }
  }
}


// A window manager's answer comes after the program last looked at its
// events: the window has another size than SDL last heard. The next frame
// is laid out for the size the window has then, scaled to fill it, not for
// the size SDL knew (unscaled in a corner, or cut off).
TEST_F(FullScreenWithoutWindowManager, EachFrameIsLaidOutForTheSizeTheWindowHasThen) {
  OtherClient manager;
  ASSERT_TRUE(manager.IsOpen());
  WindowSdl window;
  WindowStyle style = ShownWindowStyle("Late size test");
  ASSERT_TRUE(window.Open(style)) << window.GetError();
  window.PumpMessages();
  ASSERT_NE(window.GetPresenter(), nullptr);
  auto frame = std::make_shared<DisplaySurface>(kClientWidth, kClientHeight, SurfaceFormat::Xrgb8888(),
                                                SurfaceMemory::kSystem);
  frame->FillRaw(nullptr, kPictureColour);
  window.GetPresenter()->Present(*frame);
  EXPECT_EQ(manager.ScreenPixel(window, kClientWidth - 1, kClientHeight - 1), kPictureColour);

  const struct {
    int width, height;
  } sizes[] = {{2 * kClientWidth, 2 * kClientHeight}, {kClientWidth / 2, kClientHeight / 2}};
  uint32_t colour = kPictureColour;
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    manager.Resize(window, size.width, size.height);
    colour ^= 0x00FFFF00u;
    frame->FillRaw(nullptr, colour);
    window.GetPresenter()->Present(*frame);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size.width - 1, size.height - 1},
                               std::pair{size.width / 2, size.height / 2}})
      EXPECT_EQ(manager.ScreenPixel(window, x, y), colour) << x << "," << y;
  }
}

// Full screen to a window with the pointer low on the right, outside where
// the window will be: the pointer goes to where its picture pixel will be,
// a spot the full-screen window covers too, and ends over that pixel of the
// window. At no moment does it stand outside the window (a thread of its
// own watches, at the window manager's pace), whether the manager answers
// at once or is stopped for longer than frames are held.
TEST_F(FullScreenWithWindowManager, GoingToAWindowThePointerNeverStandsOutsideIt) {
  const struct {
    const char* name;
    uint32_t stoppedMs;
  } managers[] = {{"the manager answers at once", 0}, {"the manager stopped for 2 s", 2000}};
  for (const auto& manager : managers) {
    SCOPED_TRACE(manager.name);
    OtherClient other;
    ASSERT_TRUE(other.IsOpen());
    WindowSdl window;
    WindowStyle style;
    style.mTitle = "Late manager test";
    style.mClientX = (kDesktopWidth - kClientWidth) / 2;
    style.mClientY = (kDesktopHeight - kClientHeight) / 2;
    style.mClientWidth = kClientWidth;
    style.mClientHeight = kClientHeight;
    style.mVisible = true;
    style.mFullScreen = true;
    ASSERT_TRUE(window.Open(style)) << window.GetError();
    ASSERT_TRUE(WaitForDesktopSize(window)) << "the window never covered the desktop";
    // SDL takes the desktop's size at the request: the switch back waits
    // until the manager has really made the window full screen.
    int32_t fullW = 0, fullH = 0;
    for (const uint32_t end = SDL_GetTicks() + 30000;
         SDL_GetTicks() < end && !(QueryX11WindowSize(window.GetSdlWindow(), &fullW, &fullH) &&
                                   fullW == kDesktopWidth && fullH == kDesktopHeight);
         SDL_Delay(10))
      window.PumpMessages();
    ASSERT_EQ(fullW, kDesktopWidth) << "the window manager never made the window full screen";
    // Picture pixel (300, 229) through the scale of 4 and the bar of 32.
    other.MovePointer(1200, 950);
    int32_t pixelX = -1, pixelY = -1;
    for (int i = 0; i < 300 && !(window.GetPointer(&pixelX, &pixelY) && pixelX == 300 && pixelY == 229); ++i) {
      window.PumpMessages();
      SDL_Delay(10);
    }
    ASSERT_EQ(pixelX, 300);
    ASSERT_EQ(pixelY, 229);

    PointerWatch watch(OtherClient::XWindowOf(window));
    if (manager.stoppedMs > 0) {
      ASSERT_EQ(kill(mManager, SIGSTOP), 0);
    }
    style.mFullScreen = false;
    ASSERT_TRUE(window.Open(style)) << window.GetError();
    // As the program keeps the pointer over its pixel across the switch.
    window.SetPointer(pixelX, pixelY);
    int x = 0, y = 0;
    int away = 0;
    const auto pump = [&] {
      window.PumpMessages();
      other.Pointer(&x, &y);
      // Where the window was asked to go; the manager may shift it by its
      // frame.
      constexpr int kFrame = 64;
      const bool nearComing = x >= style.mClientX - kFrame && y >= style.mClientY - kFrame &&
                              x < style.mClientX + kClientWidth + kFrame &&
                              y < style.mClientY + kClientHeight + kFrame;
      if (!nearComing && away++ == 0)
        ADD_FAILURE() << "the pointer stood at " << x << "," << y << ", outside where the window goes";
    };
    for (const uint32_t end = SDL_GetTicks() + manager.stoppedMs; SDL_GetTicks() < end; SDL_Delay(5)) pump();
    if (manager.stoppedMs > 0) {
      ASSERT_EQ(kill(mManager, SIGCONT), 0);
    }
    int32_t w = 0, h = 0;
    for (const uint32_t end = SDL_GetTicks() + 10000;
         SDL_GetTicks() < end && !(QueryX11WindowSize(window.GetSdlWindow(), &w, &h) && w == kClientWidth);
         SDL_Delay(5))
      pump();
    ASSERT_EQ(w, kClientWidth) << "the window manager never gave the window its size";
    for (const uint32_t end = SDL_GetTicks() + 700; SDL_GetTicks() < end; SDL_Delay(5)) pump();
    const PointerWatch::Seen seen = watch.Stop();
    EXPECT_EQ(seen.mOutside, 0) << "of " << seen.mLooks << " looks the pointer stood outside the window, first at "
                                << seen.mFirstX << "," << seen.mFirstY;
    EXPECT_EQ(away, 0) << "times the pointer stood outside where the window goes";
    int left = 0, top = 0;
    other.Origin(window, &left, &top);
    EXPECT_EQ(x - left, pixelX) << "the pointer left its picture pixel";
    EXPECT_EQ(y - top, pixelY) << "the pointer left its picture pixel";
  }
}

}  // namespace
}  // namespace platform
