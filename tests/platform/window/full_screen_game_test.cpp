// The game itself, full screen on an ordinary desktop: the test starts its
// own virtual X server of the desktop's shape with a window manager
// (openbox), and the program on it with fresh settings, so its first start
// goes full screen. What the screen really shows is read back from the X
// server: the whole picture, scaled to fit and centred between black bars;
// after Alt+Enter the window shows it whole and unscaled, and after
// Alt+Enter again full screen is as before. A click at a pixel of the
// picture reaches what is drawn there: the name asked at the first start,
// the main menu's exit, then the exit dialog's "yes", which ends the
// program.

// Test labels: realwindow
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window/VirtualXServer.h"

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

// Polls until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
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

class GameOnDesktop : public ::testing::Test {
 protected:
  void TearDown() override {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
    Stop(mGame);
    Stop(mManager);
    Stop(mServer);
    std::error_code ec;
    if (!mHome.empty()) fs::remove_all(mHome, ec);
  }

  // The X server of that size with openbox, and the game on it with fresh
  // settings.
  void Start(int width, int height, const std::string& device3d) {
    mWidth = width;
    mHeight = height;
    const std::string number = platform::xtest::StartXvfb(width, height, &mServer);
    if (mServer < 0) GTEST_FAIL() << "needs Xvfb (package xvfb)";
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = "DISPLAY=:" + number;
    mDisplay = XOpenDisplay((":" + number).c_str());
    ASSERT_NE(mDisplay, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(mDisplay, &event, &error, &major, &minor)) << "the X server has no XTEST";
    mManager = Spawn({"openbox", "--sm-disable"}, {display});
    ASSERT_GT(mManager, 0) << "needs a window manager: openbox (package openbox)";
    // The manager owns the root window's redirection once it runs.
    std::this_thread::sleep_for(500ms);

    std::string pattern = (fs::temp_directory_path() / "silva-fullscreen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mHome = pattern;
    for (const char* sub : {"config", "data", "cache"}) fs::create_directories(mHome / sub);
    const std::string program = std::string(SILVA_BINARY_DIR) + "/silvaquen";
    const std::string demo = std::string(SILVA_SOURCE_DIR) + "/demo";
    mGame = Spawn({"sh", "-c", "cd '" + demo + "' && exec '" + program + "' -device3d=" + device3d},
                  {display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + (mHome / "config").string(),
                   "XDG_DATA_HOME=" + (mHome / "data").string(), "XDG_CACHE_HOME=" + (mHome / "cache").string(),
                   "XDG_RUNTIME_DIR=" + mHome.string()});
    ASSERT_GT(mGame, 0);
  }

  // The screen's pixels as 0xRRGGBB, rows from the top.
  std::vector<uint32_t> Screen(const Box& area) {
    std::vector<uint32_t> out;
    XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), area.x, area.y, area.width, area.height,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    out.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y)
      for (int x = 0; x < area.width; ++x) out.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return out;
  }

  // The bounding box of everything not black on the screen.
  Box Drawn() {
    const std::vector<uint32_t> pixels = Screen(Box{0, 0, mWidth, mHeight});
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

  // The game window's place on the screen and its size.
  bool GameWindowBox(Box* box) {
    const Window window = FindGameWindow(DefaultRootWindow(mDisplay));
    XWindowAttributes a{};
    if (window == 0 || XGetWindowAttributes(mDisplay, window, &a) == 0 || a.map_state != IsViewable) return false;
    Window child = 0;
    XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &box->x, &box->y, &child);
    box->width = a.width;
    box->height = a.height;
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
  void Click(int x, int y) {
    XTestFakeMotionEvent(mDisplay, 0, x, y, CurrentTime);
    XSync(mDisplay, False);
    std::this_thread::sleep_for(300ms);
    XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
    XSync(mDisplay, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
    XSync(mDisplay, False);
  }

  bool GameEnded(int* status) {
    int raw = 0;
    if (waitpid(mGame, &raw, WNOHANG) != mGame) return false;
    mGame = -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
  }

  // The whole check on one desktop: full screen at the first start, a
  // window, full screen again, then the menu clicked through to the end.
  void Check(const Box& fullScreen, int pictureWidth, int pictureHeight) {
    Box seen;
    ASSERT_TRUE(WaitForDrawn(fullScreen, &seen)) << "the first start shows the picture at " << seen;

    AltEnter();
    Box window;
    ASSERT_TRUE(WaitUntil([&] { return GameWindowBox(&window) && window.width == pictureWidth; }, 60s))
        << "no window after Alt+Enter; the game's window is " << window;
    EXPECT_EQ(window.width, pictureWidth);
    EXPECT_EQ(window.height, pictureHeight);
    // Unscaled and whole: the window's four corners are the picture's (once
    // the window has drawn).
    const auto cornersDrawn = [&] {
      const std::vector<uint32_t> inside = Screen(window);
      if (inside.empty()) return false;
      for (const size_t i : {size_t{0}, static_cast<size_t>(window.width - 1), inside.size() - window.width,
                             inside.size() - 1})
        if (inside[i] == 0) return false;
      return true;
    };
    EXPECT_TRUE(WaitUntil(cornersDrawn, 30s)) << "a corner of the window stays black: the picture is not whole";

    AltEnter();
    ASSERT_TRUE(WaitForDrawn(fullScreen, &seen, 60s)) << "full screen again shows the picture at " << seen;

    // Clicks at picture pixels reach what is drawn there: the first start
    // asks for the player's name (its OK takes it), then the menu's exit
    // opens its dialog, whose yes ends the program. The loading screen
    // leaves for the menu at a key or a click once loading is over, so the
    // round is tried until it ends the program.
    const auto toScreen = [&](int px, int py, int* sx, int* sy) {
      *sx = fullScreen.x + (2 * px + 1) * fullScreen.width / (2 * pictureWidth);
      *sy = fullScreen.y + (2 * py + 1) * fullScreen.height / (2 * pictureHeight);
    };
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

  int mWidth = 0;
  int mHeight = 0;
  pid_t mServer = -1;
  pid_t mManager = -1;
  pid_t mGame = -1;
  Display* mDisplay = nullptr;
  fs::path mHome;
};

// 16:9: the wide picture, 1280 x 768, as 1800 x 1080 with bars of 60 left
// and right; drawn by the 3D path's software device.
TEST_F(GameOnDesktop, Wide1920x1080) {
  Start(1920, 1080, "software");
  if (HasFatalFailure()) return;
  Check(Box{60, 0, 1800, 1080}, 1280, 768);
}

// 5:4: the 1024 x 768 picture as 1280 x 960 with bars of 32 above and
// below; drawn through OpenGL.
TEST_F(GameOnDesktop, Square1280x1024) {
  Start(1280, 1024, "opengl");
  if (HasFatalFailure()) return;
  Check(Box{0, 32, 1280, 960}, 1024, 768);
}

}  // namespace
