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
// stands outside the coming window. The pointer follows the window only for
// a bounded time after a switch, whatever size the window ends up with.

// Test labels: realwindow
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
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
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include "tests/platform/window/PointerWatch.h"
#include "tests/platform/window/XDesktop.h"

extern char** environ;

namespace platform {
namespace {

constexpr int32_t kDesktopWidth = 1280;
constexpr int32_t kDesktopHeight = 1024;
constexpr int32_t kClientWidth = 320;
constexpr int32_t kClientHeight = 240;
constexpr uint32_t kPictureColour = 0x00FF0000u;

using namespace std::chrono_literals;
using xtest::Deadline;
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
    // A manager a test stopped runs again before any X call, which it may
    // hold.
    if (mManager > 0) kill(mManager, SIGCONT);
    SDL_Quit();
    Stop(mManager);
    Stop(mServer);
  }

  const Deadline mLimit{"the test program to end", xtest::ProgramTimeLeft()};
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
  const Deadline deadline("the window to cover the desktop", 2min);
  for (int i = 0; i < 500; ++i) {
    window.PumpMessages();
    int w = 0, h = 0;
    SDL_GetWindowSize(window.GetSdlWindow(), &w, &h);
    if (w == kDesktopWidth && h == kDesktopHeight) return true;
    SDL_Delay(10);
  }
  return false;
}

// Pumps until the window manager has really made the window full screen:
// SDL takes the desktop's size at the request already.
bool WaitForRealFullScreen(WindowSdl& window) {
  const Deadline deadline("the window manager to make the window full screen", 2min);
  for (const uint32_t end = SDL_GetTicks() + 30000; SDL_GetTicks() < end; SDL_Delay(10)) {
    int32_t w = 0, h = 0;
    if (QueryX11WindowSize(window.GetSdlWindow(), &w, &h) && w == kDesktopWidth && h == kDesktopHeight) return true;
    window.PumpMessages();
  }
  return false;
}

// Pumps until the window sees the pointer over its picture pixel (x, y).
bool WaitForPointerAt(WindowSdl& window, int32_t x, int32_t y) {
  int32_t pixelX = -1, pixelY = -1;
  for (int i = 0; i < 300; ++i) {
    if (window.GetPointer(&pixelX, &pixelY) && pixelX == x && pixelY == y) return true;
    window.PumpMessages();
    SDL_Delay(10);
  }
  return false;
}

// Pumps until the window manager has framed the window (it then manages it).
bool WaitForFrame(WindowSdl& window) {
  const Deadline deadline("the window manager to frame the window", 2min);
  for (int i = 0; i < 300; ++i) {
    window.PumpMessages();
    if (window.GetFrameExtents().mTop > 0) return true;
    SDL_Delay(10);
  }
  return false;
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
  // Whether the window manager manages windows: a window shown before that
  // is taken over as it stands, or never shown.
  bool WaitForManager() { return xtest::WaitForManager(mDisplay, 60s); }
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
  void Move(WindowSdl& window, int x, int y) {
    XMoveWindow(mDisplay, XWindowOf(window), x, y);
    XSync(mDisplay, False);
  }
  int Width(WindowSdl& window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(mDisplay, XWindowOf(window), &a) != 0 ? a.width : 0;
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

// Counts, from connections of its own, the requests for a window's size
// (GetWindowAttributes) that the client owning the window sends the server.
class SizeRequestCount {
 public:
  explicit SizeRequestCount(::Window window) : mControl(XOpenDisplay(nullptr)), mData(XOpenDisplay(nullptr)) {
    int major = 0, minor = 0;
    if (mControl == nullptr || mData == nullptr || XRecordQueryVersion(mControl, &major, &minor) == 0) return;
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) return;
    range->core_requests.first = X_GetWindowAttributes;
    range->core_requests.last = X_GetWindowAttributes;
    // A resource names the client that made it.
    XRecordClientSpec client = window;
    mContext = XRecordCreateContext(mControl, 0, &client, 1, &range, 1);
    XFree(range);
    XSync(mControl, False);
    if (mContext == 0 ||
        XRecordEnableContextAsync(mData, mContext, &SizeRequestCount::Seen, reinterpret_cast<XPointer>(this)) == 0)
      return;
    mOn = true;
  }
  ~SizeRequestCount() {
    if (mOn) {
      XRecordDisableContext(mControl, mContext);
      XSync(mControl, False);
      XRecordProcessReplies(mData);
    }
    if (mContext != 0) XRecordFreeContext(mControl, mContext);
    if (mData != nullptr) XCloseDisplay(mData);
    if (mControl != nullptr) XCloseDisplay(mControl);
  }
  SizeRequestCount(const SizeRequestCount&) = delete;
  SizeRequestCount& operator=(const SizeRequestCount&) = delete;
  bool IsOn() const { return mOn; }
  // The requests recorded until now.
  int Count() {
    // The recording's replies arrive on the data connection as the server
    // passes the requests on.
    XSync(mControl, False);
    XRecordProcessReplies(mData);
    return mCount;
  }

 private:
  static void Seen(XPointer self, XRecordInterceptData* data) {
    if (data->category == XRecordFromClient) ++reinterpret_cast<SizeRequestCount*>(self)->mCount;
    XRecordFreeData(data);
  }

  Display* mControl;
  Display* mData;
  XRecordContext mContext = 0;
  bool mOn = false;
  int mCount = 0;
};

using xtest::PointerWatch;

// The window manager stopped, as a busy or hung one is, at a moment it does
// not hold the server. Openbox grabs the server now and then (to read a
// window's icons, to frame one); stopped inside such a grab it would hold
// every other client, and with them the test and its SIGCONT, for good. It
// runs again at Resume, or by the deadline whatever the test's own X calls
// do meanwhile. A grab it asked for just before it stopped may still come
// after the looks here (rarely, on a loaded machine): everything then
// waits until the deadline, and Resume tells so.
class StoppedManager {
 public:
  StoppedManager(pid_t manager, std::chrono::milliseconds longest) : mManager(manager) {
    // Opened while the manager runs: a connection's setup waits while
    // another client holds the server.
    mDisplay = XOpenDisplay(nullptr);
    if (mDisplay == nullptr) {
      mError = "cannot open the display";
      return;
    }
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    mProbe = XCreateWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                           CWEventMask, &attributes);
    mAtom = XInternAtom(mDisplay, "SILVA_TEST_PROBE", False);
    XSync(mDisplay, False);
    for (int attempt = 0; attempt < 20; ++attempt) {
      const auto resumed = mResumedByWatchdog;
      mResume = xtest::Watchdog::Get().At(std::chrono::steady_clock::now() + longest, [manager, resumed] {
        *resumed = true;
        kill(manager, SIGCONT);
      });
      kill(mManager, SIGSTOP);
      // Twice, a moment apart: a grab the manager asked for just before it
      // stopped may be handled after the first answer.
      if (Answers(2s) && (std::this_thread::sleep_for(50ms), Answers(2s))) return;
      Resume();
      if (!Answers(30s)) {
        mError = "the X server does not answer with the manager running";
        return;
      }
    }
    mError = "the manager held the server every time it was stopped";
  }
  ~StoppedManager() {
    Resume();
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
  }
  StoppedManager(const StoppedManager&) = delete;
  StoppedManager& operator=(const StoppedManager&) = delete;

  // Empty once stopped, else why it is not.
  const std::string& Error() const { return mError; }
  // False when the deadline had resumed it first: the test's own calls
  // waited, for the manager or for the server it held.
  bool Resume() {
    xtest::Watchdog::Get().CallOff(mResume);
    kill(mManager, SIGCONT);
    return !*mResumedByWatchdog;
  }

 private:
  // Whether the server handles this connection's requests within the time:
  // a change of the probe's property, its notice polled for on the socket.
  // Every change has its notice, in order, so a late one is not taken for
  // a later change's.
  bool Answers(std::chrono::milliseconds limit) {
    const long value = ++mAsked;
    XChangeProperty(mDisplay, mProbe, mAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(mDisplay);
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      XEvent event;
      while (XCheckTypedWindowEvent(mDisplay, mProbe, PropertyNotify, &event) != 0)
        if (event.xproperty.atom == mAtom) ++mAnswered;
      if (mAnswered == mAsked) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{ConnectionNumber(mDisplay), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left));
    }
  }

  pid_t mManager;
  Display* mDisplay = nullptr;
  ::Window mProbe = 0;
  Atom mAtom = 0;
  long mAsked = 0;
  long mAnswered = 0;
  uint64_t mResume = 0;
  std::shared_ptr<std::atomic<bool>> mResumedByWatchdog = std::make_shared<std::atomic<bool>>(false);
  std::string mError;
};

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
    ASSERT_TRUE(WaitForFrame(window)) << "the window manager never framed the window";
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
  // A manager that answers at once may let the window go before SDL puts
  // the pointer back (when the program is held up between the two), or not:
  // that switch is made several times.
  const struct {
    const char* name;
    uint32_t stoppedMs;
  } managers[] = {{"the manager answers at once, time 1", 0}, {"the manager answers at once, time 2", 0},
                  {"the manager answers at once, time 3", 0}, {"the manager answers at once, time 4", 0},
                  {"the manager answers at once, time 5", 0}, {"the manager answers at once, time 6", 0},
                  {"the manager stopped for 2 s", 2000}};
  for (const auto& manager : managers) {
    for (int attempt = 1;; ++attempt) {
      SCOPED_TRACE(std::string(manager.name) + ", switch " + std::to_string(attempt));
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
      // The switch back waits until the manager has really made the window
      // full screen.
      ASSERT_TRUE(WaitForRealFullScreen(window)) << "the window manager never made the window full screen";
      // Picture pixel (300, 229) through the scale of 4 and the bar of 32.
      other.MovePointer(1200, 950);
      const int32_t pixelX = 300, pixelY = 229;
      ASSERT_TRUE(WaitForPointerAt(window, pixelX, pixelY)) << "the window never saw the pointer";

      // However the switch goes, the test ends in its time.
      const Deadline deadline(std::string("the switch to a window, ") + manager.name, 2min);
      PointerWatch watch(OtherClient::XWindowOf(window));
      std::optional<StoppedManager> stopped;
      if (manager.stoppedMs > 0) {
        stopped.emplace(mManager, std::chrono::milliseconds(manager.stoppedMs) + 5s);
        ASSERT_TRUE(stopped->Error().empty()) << stopped->Error();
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
      // A manager that held the server while stopped froze the switch
      // along with it: the switch is made again, until one went with the
      // manager stopped and the server free.
      if (stopped && !stopped->Resume()) {
        ASSERT_LT(attempt, 3) << "the manager held the server each time it was stopped";
        continue;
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
      break;
    }
  }
}

// Full screen to a window that never gets the size asked for: another
// client sizes it 500 x 400 just after the switch (as a tiling manager or a
// maximise would). The pointer follows the window only for a bounded time
// after the switch; after that a move of the window leaves the pointer
// where the player put it, and the program no longer asks the server for
// the window's size at every look at its events.
TEST_F(FullScreenWithWindowManager, ThePointerLetsGoOfAWindowThatNeverGetsItsSize) {
  OtherClient other;
  ASSERT_TRUE(other.IsOpen());
  WindowSdl window;
  WindowStyle style = ShownWindowStyle("Sized by another test");
  style.mClientX = (kDesktopWidth - kClientWidth) / 2;
  style.mClientY = (kDesktopHeight - kClientHeight) / 2;
  style.mFullScreen = true;
  ASSERT_TRUE(window.Open(style)) << window.GetError();
  ASSERT_TRUE(WaitForRealFullScreen(window)) << "the window manager never made the window full screen";
  other.MovePointer(640, 512);
  const int32_t pixelX = 160, pixelY = 120;
  ASSERT_TRUE(WaitForPointerAt(window, pixelX, pixelY)) << "the window never saw the pointer";

  style.mFullScreen = false;
  ASSERT_TRUE(window.Open(style)) << window.GetError();
  const uint32_t switched = SDL_GetTicks();
  window.SetPointer(pixelX, pixelY);
  for (const uint32_t end = switched + 200; SDL_GetTicks() < end; SDL_Delay(10)) window.PumpMessages();
  other.Resize(window, 500, 400);
  for (const uint32_t end = SDL_GetTicks() + 10000; SDL_GetTicks() < end && other.Width(window) != 500;
       SDL_Delay(10))
    window.PumpMessages();
  ASSERT_EQ(other.Width(window), 500) << "the window manager never gave the window the other client's size";
  // The game's pace, until the bound is past.
  for (const uint32_t end = switched + WindowSdl::kPointerFollowMostMs + 200; SDL_GetTicks() < end; SDL_Delay(10))
    window.PumpMessages();

  SizeRequestCount requests(OtherClient::XWindowOf(window));
  ASSERT_TRUE(requests.IsOn()) << "the X server records no requests (extension RECORD)";
  for (const uint32_t end = SDL_GetTicks() + 500; SDL_GetTicks() < end; SDL_Delay(10)) window.PumpMessages();
  EXPECT_EQ(requests.Count(), 0) << "requests for the window's size while nothing changes, long after the switch";

  // The player puts the pointer over the window's (450, 350); the window
  // is moved under it.
  int left = 0, top = 0;
  other.Origin(window, &left, &top);
  other.MovePointer(left + 450, top + 350);
  for (const uint32_t end = SDL_GetTicks() + 200; SDL_GetTicks() < end; SDL_Delay(10)) window.PumpMessages();
  other.Move(window, left - 200, top - 150);
  int movedLeft = left, movedTop = top;
  for (const uint32_t end = SDL_GetTicks() + 10000; SDL_GetTicks() < end && movedLeft == left; SDL_Delay(10)) {
    window.PumpMessages();
    other.Origin(window, &movedLeft, &movedTop);
  }
  ASSERT_NE(movedLeft, left) << "the window manager never moved the window";
  for (const uint32_t end = SDL_GetTicks() + 500; SDL_GetTicks() < end; SDL_Delay(10)) window.PumpMessages();
  int x = 0, y = 0;
  other.Pointer(&x, &y);
  EXPECT_EQ(x, left + 450) << "the pointer moved with the window, to " << x << "," << y;
  EXPECT_EQ(y, top + 350) << "the pointer moved with the window, to " << x << "," << y;
}

}  // namespace
}  // namespace platform
