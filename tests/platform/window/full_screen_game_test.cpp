// The game itself, full screen on an ordinary desktop: the test starts its
// own virtual X server of the desktop's shape with a window manager
// (openbox), and the program on it with fresh settings, so its first start
// goes full screen. What the screen really shows is read back from the X
// server: the whole picture, scaled to fit and centred between black bars,
// on a desktop of any size; after Alt+Enter the window shows it whole and
// unscaled, and after Alt+Enter again full screen is as before. Across each
// switch the screen, sampled every few milliseconds, shows only the old
// picture, black or the new picture (never the picture unscaled in a
// corner or zoomed and cut off), the system's arrow never shows, and the
// X server's pointer ends over the picture pixel it was over. Alt+Enter
// does not move the finished loading screen on. The window manager's own
// full screen lays the picture out as ours does. A click at a pixel of the
// picture reaches what is drawn there: the name asked at the first start,
// the main menu's exit, then the exit dialog's "yes", which ends the
// program. On a desktop whose dock leaves too little room for the window,
// the game stays full screen or its window fits whole.

// Test labels: realwindow
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <source_location>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window/VirtualXServer.h"
#include "tests/platform/window/GameOnDesktop.h"
#include "tests/platform/window/XDesktop.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.width << "x" << b.height << " at " << b.x << "," << b.y;
}

using platform::xtest::Spawn;
using platform::xtest::Stop;

// Polls until the condition holds or the time is up. A condition whose X
// call never returns (the server held by another client) ends the program
// a minute after the time, naming the caller's line.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::source_location where = std::source_location::current()) {
  const platform::xtest::Deadline deadline("a wait of " + std::to_string(limit.count()) + " ms",
                                           limit + std::chrono::minutes(1), where);
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// Where the main menu's objects lie in the picture: their place in the scene
// file (below the menu's root, which may stand off the scene's corner), the
// scene centred in the window at scale 1 as the game fits a scene of the
// window's height, and the window scaled to the picture.
class MenuPlaces {
 public:
  MenuPlaces() {
    std::ifstream in(fs::path(SILVA_SOURCE_DIR) / "demo" / "data" / "menu.xml");
    std::stringstream text;
    text << in.rdbuf();
    mText = text.str();
    std::smatch m;
    if (std::regex_search(mText, m, std::regex(R"(scene_size="(\d+),(\d+)\")"))) {
      mSceneWidth = std::stoi(m[1]);
      mSceneHeight = std::stoi(m[2]);
    }
    int rootY = 0;
    FindPlace("Menu", &mRootX, &rootY);
  }
  // False when the object is not in the file.
  bool PictureAt(const std::string& id, int pictureWidth, int pictureHeight, int* x, int* y) const {
    int sceneX = 0, sceneY = 0;
    if (mSceneWidth <= 0 || pictureHeight <= 0 || !FindPlace(id, &sceneX, &sceneY)) return false;
    // The window is as high as the scene and of the picture's shape.
    const int windowWidth = (mSceneHeight * pictureWidth + pictureHeight / 2) / pictureHeight;
    const int windowX = mRootX + sceneX + (windowWidth - mSceneWidth) / 2;
    *x = windowX * pictureWidth / windowWidth;
    *y = sceneY * pictureHeight / mSceneHeight;
    return true;
  }

 private:
  bool FindPlace(const std::string& id, int* x, int* y) const {
    std::smatch m;
    const std::regex place("id=\"" + id + R"("[^>]*><animation id="still"><key frame="0" position="(-?\d+);(-?\d+)\")");
    if (!std::regex_search(mText, m, place)) return false;
    *x = std::stoi(m[1]);
    *y = std::stoi(m[2]);
    return true;
  }

  std::string mText;
  int mSceneWidth = 0;
  int mSceneHeight = 0;
  int mRootX = 0;
};

using platform::xtest::Property;

// The screen's pixels read through shared memory: a 4K screen in a few
// milliseconds, so a switch can be watched frame by frame.
class ScreenReader {
 public:
  ScreenReader(Display* display, int width, int height) : mDisplay(display), mWidth(width), mHeight(height) {
    if (XShmQueryExtension(display) == 0) return;
    const int screen = DefaultScreen(display);
    mImage = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                             nullptr, &mShm, width, height);
    if (mImage == nullptr) return;
    mShm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(mImage->bytes_per_line) * height, IPC_CREAT | 0600);
    mShm.shmaddr = mImage->data = static_cast<char*>(shmat(mShm.shmid, nullptr, 0));
    mShm.readOnly = False;
    XShmAttach(display, &mShm);
    XSync(display, False);
    shmctl(mShm.shmid, IPC_RMID, nullptr);
  }
  ~ScreenReader() {
    if (mImage == nullptr) return;
    XShmDetach(mDisplay, &mShm);
    XDestroyImage(mImage);
    shmdt(mShm.shmaddr);
  }
  // The whole screen as 0xRRGGBB, every `step`th pixel of every `step`th row.
  std::vector<uint32_t> Read(int step = 1) {
    std::vector<uint32_t> out;
    XImage* image = mImage;
    if (image != nullptr) {
      if (XShmGetImage(mDisplay, DefaultRootWindow(mDisplay), image, 0, 0, AllPlanes) == 0) return out;
    } else {
      image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), 0, 0, mWidth, mHeight, AllPlanes, ZPixmap);
      if (image == nullptr) return out;
    }
    out.reserve(static_cast<size_t>(mWidth / step + 1) * (mHeight / step + 1));
    for (int y = 0; y < mHeight; y += step) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
      for (int x = 0; x < mWidth; x += step) out.push_back(row[x] & 0xFFFFFFu);
    }
    if (image != mImage) XDestroyImage(image);
    return out;
  }

 private:
  Display* mDisplay;
  int mWidth, mHeight;
  XShmSegmentInfo mShm{};
  XImage* mImage = nullptr;
};

// How the player's view can be wrong during a switch.
struct SwitchFaults {
  int wrongFrames = 0;         // frames neither the old picture, black nor the new one
  double worstShare = 0;       // of the screen, in the worst such frame
  int arrowFrames = 0;         // frames with the system's arrow showing
  int frames = 0;
};

class GameOnDesktop : public ::testing::Test {
 protected:
  void TearDown() override {
    // The game first: a game that hangs holding the server would hold the
    // test's X calls too.
    Stop(mGame);
    mReader.reset();
    if (mDock != 0) XDestroyWindow(mDisplay, mDock);
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
    Stop(mManager);
    Stop(mServer);
    std::error_code ec;
    if (!mHome.empty()) fs::remove_all(mHome, ec);
  }

  // The X server of that size with openbox, ready once openbox manages
  // windows.
  void StartDesktop(int width, int height) {
    mWidth = width;
    mHeight = height;
    const std::string number = platform::xtest::StartXvfb(width, height, &mServer);
    if (mServer < 0) GTEST_FAIL() << "needs Xvfb (package xvfb)";
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    mDisplayVariable = "DISPLAY=:" + number;
    mDisplay = XOpenDisplay((":" + number).c_str());
    ASSERT_NE(mDisplay, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(mDisplay, &event, &error, &major, &minor)) << "the X server has no XTEST";
    ASSERT_TRUE(XFixesQueryExtension(mDisplay, &event, &error)) << "the X server has no XFIXES";
    mReader = std::make_unique<ScreenReader>(mDisplay, width, height);
    mManager = Spawn({"openbox", "--sm-disable"}, {mDisplayVariable});
    ASSERT_GT(mManager, 0) << "needs a window manager: openbox (package openbox)";
    ASSERT_TRUE(platform::xtest::WaitForManager(mDisplay, 60s)) << "openbox did not come up";
  }

  // A dock of the test's own along the bottom that reserves its strip; once
  // the manager has taken it off the work area.
  void AddDock(int height) {
    mDock = platform::xtest::CreateBottomDock(mDisplay, mWidth, mHeight, height);
    // A manager just come up may drop a map request made while it starts:
    // the request is made again until the dock shows.
    const bool shown = WaitUntil(
        [&] {
          XMapWindow(mDisplay, mDock);
          XSync(mDisplay, False);
          return WaitUntil(
              [&] {
                XWindowAttributes a{};
                return XGetWindowAttributes(mDisplay, mDock, &a) != 0 && a.map_state == IsViewable;
              },
              1s);
        },
        30s);
    ASSERT_TRUE(shown) << "the window manager never showed the dock";
    std::vector<long> work;
    const bool reserved = WaitUntil(
        [&] {
          work = Property(mDisplay, DefaultRootWindow(mDisplay), "_NET_WORKAREA", XA_CARDINAL);
          return work.size() >= 4 && work[3] == mHeight - height;
        },
        30s);
    ASSERT_TRUE(reserved) << "the window manager did not take the dock off the work area: "
                          << (work.size() >= 4 ? work[3] : -1);
  }

  // The game on the desktop with fresh settings.
  void StartGame(const std::string& device3d) {
    mHome = platform::xtest::MakeGameHome("silva-fullscreen");
    ASSERT_FALSE(mHome.empty());
    mGame = platform::xtest::SpawnGame(mDisplayVariable, mHome, device3d);
    ASSERT_GT(mGame, 0);
  }

  void Start(int width, int height, const std::string& device3d) {
    StartDesktop(width, height);
    if (HasFatalFailure()) return;
    StartGame(device3d);
  }

  // The bounding box of everything not black on the screen.
  Box Drawn() {
    const std::vector<uint32_t> pixels = mReader->Read();
    int left = mWidth, top = mHeight, right = -1, bottom = -1;
    for (int y = 0; y < mHeight && !pixels.empty(); ++y) {
      for (int x = 0; x < mWidth; ++x) {
        if (pixels[static_cast<size_t>(y) * mWidth + x] == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return Box{};
    return Box{left, top, right - left + 1, bottom - top + 1};
  }

  // Waits for the drawn area to become the box; the last one seen in *seen.
  bool WaitForDrawn(const Box& expected, Box* seen, std::chrono::milliseconds limit = 120s) {
    return WaitUntil(
        [&] {
          *seen = Drawn();
          return *seen == expected;
        },
        limit);
  }

  // The game's own window (the client window the manager framed).
  Window FindGameWindow(Window under) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(mDisplay, under, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      // The title may be UTF-8, which XFetchName does not give.
      XTextProperty name{};
      if (XGetWMName(mDisplay, children[i], &name) != 0 && name.value != nullptr) {
        const std::string title(reinterpret_cast<const char*>(name.value), name.nitems);
        if (title.rfind("Silvaquen", 0) == 0) found = children[i];
        XFree(name.value);
      }
      if (found == 0) found = FindGameWindow(children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // The game window's client area on the screen; with the frame the manager
  // put around it in *outer.
  bool GameWindowBox(Box* box, Box* outer = nullptr) {
    const Window window = FindGameWindow(DefaultRootWindow(mDisplay));
    XWindowAttributes a{};
    if (window == 0 || XGetWindowAttributes(mDisplay, window, &a) == 0 || a.map_state != IsViewable) return false;
    Window child = 0;
    XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &box->x, &box->y, &child);
    box->width = a.width;
    box->height = a.height;
    if (outer != nullptr) {
      const std::vector<long> frame = Property(mDisplay, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
      const long l = frame.size() == 4 ? frame[0] : 0, r = frame.size() == 4 ? frame[1] : 0;
      const long t = frame.size() == 4 ? frame[2] : 0, b = frame.size() == 4 ? frame[3] : 0;
      *outer = Box{box->x - static_cast<int>(l), box->y - static_cast<int>(t), box->width + static_cast<int>(l + r),
                   box->height + static_cast<int>(t + b)};
    }
    return true;
  }

  void Key(KeySym symbol, bool down) {
    XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, symbol), down ? True : False, CurrentTime);
    XSync(mDisplay, False);
  }
  void AltEnter() {
    Key(XK_Alt_L, true);
    Key(XK_Return, true);
    Key(XK_Return, false);
    Key(XK_Alt_L, false);
  }
  void MovePointer(int x, int y) {
    XTestFakeMotionEvent(mDisplay, 0, x, y, CurrentTime);
    XSync(mDisplay, False);
  }
  void Click(int x, int y) {
    MovePointer(x, y);
    std::this_thread::sleep_for(300ms);
    XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
    XSync(mDisplay, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
    XSync(mDisplay, False);
  }
  void PointerOnScreen(int* x, int* y) {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, x, y, &wx, &wy, &mask);
  }
  bool ArrowShows() { return platform::xtest::ArrowShows(mDisplay); }

  // Asks the window manager to put the game's window in or out of its own
  // full screen, as its full-screen key does.
  void ManagerFullScreen(bool on) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = FindGameWindow(DefaultRootWindow(mDisplay));
    e.xclient.message_type = XInternAtom(mDisplay, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(mDisplay, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 2;  // as a pager or the user asks
    XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(mDisplay, False);
  }

  // Watches the screen while `act` switches, every few milliseconds, until
  // `settled` holds and the picture has stayed for a moment. Every frame on
  // the way must be the old picture, or black and the new picture (a few
  // pixels may be neither: the drawn cursor, an animation, the frame's
  // colours as the focus moves); the arrow must not show in any.
  SwitchFaults WatchSwitch(const std::function<void()>& act, const std::function<bool()>& settled) {
    constexpr int kStep = 4;
    const std::vector<uint32_t> before = mReader->Read(kStep);
    std::vector<std::vector<uint32_t>> frames;
    SwitchFaults faults;
    act();
    const auto end = std::chrono::steady_clock::now() + 60s;
    std::chrono::steady_clock::time_point settledAt{};
    bool isSettled = false;
    while (std::chrono::steady_clock::now() < end) {
      std::vector<uint32_t> frame = mReader->Read(kStep);
      if (ArrowShows()) ++faults.arrowFrames;
      if (frames.empty() || frame != frames.back()) frames.push_back(std::move(frame));
      ++faults.frames;
      if (!isSettled && settled()) {
        isSettled = true;
        settledAt = std::chrono::steady_clock::now();
      }
      if (isSettled && std::chrono::steady_clock::now() - settledAt > 700ms) break;
    }
    EXPECT_TRUE(isSettled) << "the switch never ended";
    if (frames.empty() || before.empty()) return faults;
    const std::vector<uint32_t>& after = frames.back();
    // A frame is the old picture whole, or else black wherever it is not
    // the new picture: a part of the old one (cut off) counts as wrong.
    for (const std::vector<uint32_t>& frame : frames) {
      size_t notOld = 0, notNew = 0;
      for (size_t i = 0; i < frame.size(); ++i) {
        notOld += frame[i] != before[i];
        notNew += frame[i] != 0 && frame[i] != after[i];
      }
      const double share = static_cast<double>(std::min(notOld, notNew)) / static_cast<double>(frame.size());
      faults.worstShare = std::max(faults.worstShare, share);
      if (share > 0.03) ++faults.wrongFrames;
    }
    return faults;
  }

  bool GameEnded(int* status) {
    int raw = 0;
    if (waitpid(mGame, &raw, WNOHANG) != mGame) return false;
    mGame = -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
  }

  struct Rounds {
    bool watchFrames = false;        // sample the screen during each switch
    bool managerFullScreen = false;  // end in the manager's own full screen
    bool clickToTheEnd = true;       // click through the menu until the game ends
  };

  // The whole check on one desktop: full screen at the first start, a
  // window, full screen again, the manager's own full screen if asked, then
  // the menu clicked through to the end.
  void Check(const Box& fullScreen, int pictureWidth, int pictureHeight, const Rounds& rounds) {
    // At the start the screen shows black or the picture, never the window
    // framed at its own size on its way to full screen.
    Box seen, stray;
    const bool first = WaitUntil(
        [&] {
          seen = Drawn();
          const bool inside = seen.x >= fullScreen.x && seen.y >= fullScreen.y &&
                              seen.x + seen.width <= fullScreen.x + fullScreen.width &&
                              seen.y + seen.height <= fullScreen.y + fullScreen.height;
          if (seen.width > 0 && !inside && stray.width == 0) stray = seen;
          return seen == fullScreen;
        },
        120s);
    ASSERT_TRUE(first) << "the first start shows the picture at " << seen;
    EXPECT_EQ(stray.width, 0) << "at the start the screen showed something at " << stray
                              << " before the full-screen picture";
    // Picture pixels and the screen's, through the full screen's scale.
    const auto toScreen = [&](int px, int py, int* sx, int* sy) {
      *sx = fullScreen.x + (2 * px + 1) * fullScreen.width / (2 * pictureWidth);
      *sy = fullScreen.y + (2 * py + 1) * fullScreen.height / (2 * pictureHeight);
    };
    // The picture pixel under a screen pixel, as the game maps it.
    const auto fromScreen = [&](int sx, int sy, int* px, int* py) {
      *px = static_cast<int>(std::floor((sx - fullScreen.x) * static_cast<double>(pictureWidth) / fullScreen.width));
      *py = static_cast<int>(std::floor((sy - fullScreen.y) * static_cast<double>(pictureHeight) / fullScreen.height));
    };
    // The loading is over once the game draws its own pointer: from then on
    // the loading screen waits for a key, which Alt+Enter must not be.
    int cornerX = 0, cornerY = 0;
    toScreen(40, 40, &cornerX, &cornerY);
    MovePointer(cornerX, cornerY);
    int pixelX = 0, pixelY = 0;
    fromScreen(cornerX, cornerY, &pixelX, &pixelY);
    ASSERT_TRUE(WaitUntil([&] { return !ArrowShows(); }, 120s)) << "the game never hid the system's arrow";
    std::vector<uint32_t> loadingScreen;
    int stillReads = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::vector<uint32_t> now = mReader->Read(4);
          stillReads = now == loadingScreen ? stillReads + 1 : 0;
          loadingScreen = std::move(now);
          return stillReads >= 10;
        },
        60s))
        << "the picture never stood still";

    // To a window, with the pointer over a picture pixel near the corner: in
    // full screen that spot lies outside where the window will be.
    Box window;
    const auto windowed = [&] { return GameWindowBox(&window) && window.width == pictureWidth; };
    SwitchFaults faults;
    if (rounds.watchFrames) {
      faults = WatchSwitch([&] { AltEnter(); }, windowed);
    } else {
      AltEnter();
    }
    ASSERT_TRUE(WaitUntil(windowed, 60s)) << "no window after Alt+Enter; the game's window is " << window;
    EXPECT_EQ(window.width, pictureWidth);
    EXPECT_EQ(window.height, pictureHeight);
    EXPECT_EQ(faults.wrongFrames, 0) << "going to a window, " << faults.wrongFrames << " of " << faults.frames
                                     << " frames showed a picture laid out for another size (worst "
                                     << faults.worstShare * 100 << " % of the screen)";
    EXPECT_EQ(faults.arrowFrames, 0) << "going to a window, the system's arrow showed in " << faults.arrowFrames
                                     << " frames";
    // Unscaled and whole: the window's four corners are the picture's (once
    // the window has drawn).
    const auto cornersDrawn = [&] {
      const std::vector<uint32_t> all = mReader->Read();
      if (all.empty()) return false;
      for (const int y : {window.y, window.y + window.height - 1})
        for (const int x : {window.x, window.x + window.width - 1})
          if (all[static_cast<size_t>(y) * mWidth + x] == 0) return false;
      return true;
    };
    EXPECT_TRUE(WaitUntil(cornersDrawn, 30s)) << "a corner of the window stays black: the picture is not whole";
    int pointerX = 0, pointerY = 0;
    PointerOnScreen(&pointerX, &pointerY);
    EXPECT_NEAR(pointerX - window.x, pixelX, 1) << "the pointer left its picture pixel going to a window";
    EXPECT_NEAR(pointerY - window.y, pixelY, 1) << "the pointer left its picture pixel going to a window";

    const auto fullAgain = [&] { return Drawn() == fullScreen; };
    if (rounds.watchFrames) {
      faults = WatchSwitch([&] { AltEnter(); }, fullAgain);
      EXPECT_EQ(faults.wrongFrames, 0) << "going to full screen, " << faults.wrongFrames << " of " << faults.frames
                                       << " frames showed a picture laid out for another size (worst "
                                       << faults.worstShare * 100 << " % of the screen)";
    } else {
      AltEnter();
    }
    ASSERT_TRUE(WaitForDrawn(fullScreen, &seen, 60s)) << "full screen again shows the picture at " << seen;
    PointerOnScreen(&pointerX, &pointerY);
    int pictureX = 0, pictureY = 0;
    fromScreen(pointerX, pointerY, &pictureX, &pictureY);
    EXPECT_NEAR(pictureX, pixelX, 1) << "the pointer left its picture pixel going to full screen";
    EXPECT_NEAR(pictureY, pixelY, 1) << "the pointer left its picture pixel going to full screen";
    // Still the loading screen: neither Alt+Enter moved it on.
    std::vector<uint32_t> now;
    const auto sameAsBefore = [&] {
      now = mReader->Read(4);
      size_t differ = 0;
      for (size_t i = 0; i < now.size() && i < loadingScreen.size(); ++i) differ += now[i] != loadingScreen[i];
      // The menu the screen would move on to differs almost everywhere; the
      // loading's last steps (the bar full, its button) in a few per cent.
      return now.size() == loadingScreen.size() && differ * 20 < now.size();
    };
    EXPECT_TRUE(WaitUntil(sameAsBefore, 10s)) << "Alt+Enter moved the finished loading screen on";

    if (rounds.managerFullScreen) {
      // The manager's own full screen of the window: laid out as ours.
      AltEnter();
      ASSERT_TRUE(WaitUntil(windowed, 60s)) << "no window after Alt+Enter";
      ManagerFullScreen(true);
      EXPECT_TRUE(WaitForDrawn(fullScreen, &seen, 60s))
          << "the window manager's full screen shows the picture at " << seen;
    }
    if (!rounds.clickToTheEnd) return;

    // Clicks at picture pixels reach what is drawn there: the first start
    // asks for the player's name (its OK takes it), then the menu's exit
    // opens its dialog, whose yes ends the program. The loading screen
    // leaves for the menu at a key or a click once loading is over, so the
    // round is tried until it ends the program.
    MenuPlaces menu;
    int okX = 0, okY = 0, exitX = 0, exitY = 0, yesX = 0, yesY = 0;
    ASSERT_TRUE(menu.PictureAt("btnOk", pictureWidth, pictureHeight, &okX, &okY));
    ASSERT_TRUE(menu.PictureAt("exit", pictureWidth, pictureHeight, &exitX, &exitY));
    ASSERT_TRUE(menu.PictureAt("btnYes", pictureWidth, pictureHeight, &yesX, &yesY));
    const auto clickPicture = [&](int px, int py) {
      int x = 0, y = 0;
      toScreen(px, py, &x, &y);
      Click(x, y);
      std::this_thread::sleep_for(1500ms);
    };
    int status = -1;
    const bool ended = WaitUntil(
        [&] {
          Key(XK_a, true);
          Key(XK_a, false);
          clickPicture(okX, okY);
          clickPicture(exitX, exitY);
          clickPicture(yesX, yesY);
          return WaitUntil([&] { return GameEnded(&status); }, 3s);
        },
        120s);
    EXPECT_TRUE(ended) << "clicks at the exit and at its yes did not end the game";
    if (ended) {
      EXPECT_EQ(status, 0);
    }
  }

  const platform::xtest::Deadline mLimit{"the test program to end", platform::xtest::ProgramTimeLeft()};
  int mWidth = 0;
  int mHeight = 0;
  std::string mDisplayVariable;
  pid_t mServer = -1;
  pid_t mManager = -1;
  pid_t mGame = -1;
  Display* mDisplay = nullptr;
  std::unique_ptr<ScreenReader> mReader;
  Window mDock = 0;
  fs::path mHome;
};

// 16:9: the wide picture, 1280 x 768, as 1800 x 1080 with bars of 60 left
// and right; drawn by the 3D path's software device. Every switch watched;
// the clicks land in the window manager's own full screen.
TEST_F(GameOnDesktop, Wide1920x1080) {
  Start(1920, 1080, "software");
  if (HasFatalFailure()) return;
  Check(Box{60, 0, 1800, 1080}, 1280, 768, Rounds{true, true, true});
}

// 5:4: the 1024 x 768 picture as 1280 x 960 with bars of 32 above and
// below; drawn through OpenGL.
TEST_F(GameOnDesktop, Square1280x1024) {
  Start(1280, 1024, "opengl");
  if (HasFatalFailure()) return;
  Check(Box{0, 32, 1280, 960}, 1024, 768, Rounds{});
}

// Desktops larger than 2048 pixels have full screen too: 4K, the picture
// as 3600 x 2160 with bars of 120; 2560 x 1440 as 2400 x 1440 with bars of
// 80, through OpenGL.
TEST_F(GameOnDesktop, Large3840x2160) {
  Start(3840, 2160, "software");
  if (HasFatalFailure()) return;
  Check(Box{120, 0, 3600, 2160}, 1280, 768, Rounds{false, false, false});
}

TEST_F(GameOnDesktop, Large2560x1440) {
  Start(2560, 1440, "opengl");
  if (HasFatalFailure()) return;
  Check(Box{80, 0, 2400, 1440}, 1280, 768, Rounds{false, false, false});
}

// 1280 x 800 with a dock of 24: the work area less a window's frame is no
// room for the 1280 x 768 window. The first start is full screen; Alt+Enter
// keeps it so, or gives a window that lies whole in the work area.
TEST_F(GameOnDesktop, DockLeavesNoRoomForTheWindow) {
  StartDesktop(1280, 800);
  if (HasFatalFailure()) return;
  AddDock(24);
  if (HasFatalFailure()) return;
  StartGame("software");
  if (HasFatalFailure()) return;
  const Box fullScreen{0, 16, 1280, 768};
  Box seen;
  ASSERT_TRUE(WaitForDrawn(fullScreen, &seen)) << "the first start shows the picture at " << seen;
  ASSERT_TRUE(WaitUntil([&] { return !ArrowShows(); }, 120s)) << "the game never hid the system's arrow";
  AltEnter();
  Box window, outer;
  const auto windowed = [&] { return GameWindowBox(&window, &outer) && window.height == 768 && outer.y > 0; };
  if (!WaitUntil(windowed, 5s)) {
    EXPECT_TRUE(WaitForDrawn(fullScreen, &seen, 5s)) << "neither full screen nor a window: " << seen;
    return;
  }
  EXPECT_GE(outer.x, 0) << "the window " << outer << " does not fit in the work area 1280x776 at 0,0";
  EXPECT_LE(outer.x + outer.width, 1280) << "the window " << outer << " does not fit in the work area";
  EXPECT_GE(outer.y, 0) << "the window " << outer << " does not fit in the work area";
  EXPECT_LE(outer.y + outer.height, 776) << "the window " << outer << " does not fit in the work area";
}

}  // namespace
