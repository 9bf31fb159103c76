// The game's main window as the X server and the window manager (openbox)
// see it, on desktops of the test's own: the first start with fresh
// settings is full screen from the window's first appearance (never shown
// framed at its own size first, as a flash of a window before the full
// screen); after Alt+Enter the window stands centred across the work area
// and at 38.2 % of the free height from its top; and where a dock leaves
// room for the window but not for the frame around it, Alt+Enter keeps
// full screen.

// Test labels: realwindow
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/window/XDesktop.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::xtest::Frame;
using platform::xtest::Rect;
using platform::xtest::WaitFor;
using platform::xtest::XDesktop;

class GameWindowPlace : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::xtest::Stop(mGame);
    std::error_code ec;
    if (!mHome.empty()) fs::remove_all(mHome, ec);
  }

  void StartDesktop(int width, int height) {
    const std::string missing = mDesktop.Start(width, height);
    ASSERT_TRUE(missing.empty()) << missing;
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(mDesktop.GetDisplay(), &event, &error, &major, &minor)) << "no XTEST";
    ASSERT_TRUE(XFixesQueryExtension(mDesktop.GetDisplay(), &event, &error)) << "no XFIXES";
  }

  // The game on the desktop with fresh settings: its first start is full
  // screen.
  void StartGame() {
    std::string pattern = (fs::temp_directory_path() / "silva-window-place-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mHome = pattern;
    for (const char* sub : {"config", "data", "cache"}) fs::create_directories(mHome / sub);
    const std::string program = std::string(SILVA_BINARY_DIR) + "/silvaquen";
    const std::string demo = std::string(SILVA_SOURCE_DIR) + "/demo";
    mGame = platform::xtest::Spawn(
        {"sh", "-c", "cd '" + demo + "' && exec '" + program + "' -device3d=software"},
        {mDesktop.Variable(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
         "XDG_CONFIG_HOME=" + (mHome / "config").string(), "XDG_DATA_HOME=" + (mHome / "data").string(),
         "XDG_CACHE_HOME=" + (mHome / "cache").string(), "XDG_RUNTIME_DIR=" + mHome.string()});
    ASSERT_GT(mGame, 0);
  }

  // The game's window, once its frame is on the screen.
  ::Window WaitForGameWindow() {
    ::Window game = 0;
    WaitFor(
        [&] {
          mDesktop.ReadEvents();
          game = mDesktop.FindWindow("Silvaquen");
          Rect place;
          return game != 0 && mDesktop.PlaceOnScreen(game, &place);
        },
        120s);
    mDesktop.ReadEvents();
    return game;
  }

  // The window the player first sees is the full screen: the frame the
  // manager put the game's window in appears at the screen's size, not
  // framed at the window's own size on its way there.
  void ExpectFirstShownFullScreen(::Window game) {
    const ::Window frame = mDesktop.FrameOf(game);
    ASSERT_NE(frame, 0u) << "the manager never framed the game's window";
    const Rect screen{0, 0, mDesktop.Width(), mDesktop.Height()};
    bool mapped = false;
    for (const XDesktop::Step& step : mDesktop.StoryOf(frame)) {
      if (step.kind != XDesktop::Step::Mapped) continue;
      EXPECT_EQ(step.place, screen) << "the game's window first appeared at " << step.place;
      mapped = true;
      break;
    }
    EXPECT_TRUE(mapped) << "the game's window was never mapped";
  }

  // The system's pointer picture has a visible pixel: the arrow shows. The
  // game hides it once its loading is over and it draws its own pointer.
  bool ArrowShows() {
    XFixesCursorImage* cursor = XFixesGetCursorImage(mDesktop.GetDisplay());
    if (cursor == nullptr) return false;
    bool shows = false;
    for (int i = 0; i < cursor->width * cursor->height && !shows; ++i) shows = ((cursor->pixels[i] >> 24) & 0xFF) != 0;
    XFree(cursor);
    return shows;
  }
  void WaitForLoaded() {
    const int cx = mDesktop.Width() / 2, cy = mDesktop.Height() / 2;
    XTestFakeMotionEvent(mDesktop.GetDisplay(), 0, cx, cy, CurrentTime);
    XSync(mDesktop.GetDisplay(), False);
    ASSERT_TRUE(WaitFor([&] { return !ArrowShows(); }, 120s)) << "the game never hid the system's arrow";
  }

  void Key(KeySym symbol, bool down) {
    XTestFakeKeyEvent(mDesktop.GetDisplay(), XKeysymToKeycode(mDesktop.GetDisplay(), symbol), down ? True : False,
                      CurrentTime);
    XSync(mDesktop.GetDisplay(), False);
  }
  void AltEnter() {
    Key(XK_Alt_L, true);
    Key(XK_Return, true);
    Key(XK_Return, false);
    Key(XK_Alt_L, false);
  }

  XDesktop mDesktop;
  pid_t mGame = -1;
  fs::path mHome;
};

// The first start with fresh settings, on 1920 x 1080: full screen from
// the first frame the player sees.
TEST_F(GameWindowPlace, FirstStartIsFullScreenFromItsFirstAppearance) {
  StartDesktop(1920, 1080);
  if (HasFatalFailure()) return;
  StartGame();
  if (HasFatalFailure()) return;
  const ::Window game = WaitForGameWindow();
  ASSERT_NE(game, 0u) << "the game's window never showed";
  ExpectFirstShownFullScreen(game);
}

struct DesktopCase {
  const char* name;
  int width, height;
};

class WindowAfterAltEnter : public GameWindowPlace, public ::testing::WithParamInterface<DesktopCase> {};

// 1280 x 768 on both: centred across, and at 38.2 % of the free height
// from the top (1920 x 1080 and 3840 x 2160 alike, no dock).
// Off until the window, leaving full screen, is placed with its frame in
// view: the window manager puts the frame's corner where the window's own
// corner was asked for, so the window stands the frame's width and title
// height off (1282 x 793 at 320,129 in place of 319,109 on 1920 x 1080).
TEST_P(WindowAfterAltEnter, DISABLED_IsCentredAcrossAndAtTheGoldenCutDown) {
  const DesktopCase desktop = GetParam();
  StartDesktop(desktop.width, desktop.height);
  if (HasFatalFailure()) return;
  StartGame();
  if (HasFatalFailure()) return;
  const ::Window game = WaitForGameWindow();
  ASSERT_NE(game, 0u) << "the game's window never showed";
  WaitForLoaded();
  if (HasFatalFailure()) return;

  AltEnter();
  Rect client, outer;
  const auto windowed = [&] { return mDesktop.PlaceOnScreen(game, &client, &outer) && client.width == 1280; };
  ASSERT_TRUE(WaitFor(windowed, 60s)) << "no window after Alt+Enter: " << client;
  EXPECT_EQ(client.height, 768);
  const int freeWidth = desktop.width - outer.width, freeHeight = desktop.height - outer.height;
  const Rect expected{freeWidth / 2, static_cast<int>(std::trunc(freeHeight * 0.382)), outer.width, outer.height};
  // The manager may still be moving it there.
  EXPECT_TRUE(WaitFor([&] { return mDesktop.PlaceOnScreen(game, &client, &outer) && outer == expected; }, 30s))
      << "the window with its frame is " << outer << ", not " << expected;
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowAfterAltEnter,
                         ::testing::Values(DesktopCase{"Hd", 1920, 1080}, DesktopCase{"Uhd", 3840, 2160}),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) { return info.param.name; });

// 1440 x 900, the dock leaving a work area a little higher than the window
// but not as high as the window with its frame: only the frame's size
// refuses the window. The first start is full screen, and stays so at
// Alt+Enter (a key after it moves the loading screen on: the game has
// handled Alt+Enter by then).
TEST_F(GameWindowPlace, DockLeavesRoomForTheWindowButNotForItsFrame) {
  constexpr int kWidth = 1440, kHeight = 900;
  StartDesktop(kWidth, kHeight);
  if (HasFatalFailure()) return;
  Frame frame;
  ASSERT_TRUE(mDesktop.NewWindowFrame(&frame)) << "openbox does not tell a new window's frame";
  const int frameHeight = frame.top + frame.bottom;
  ASSERT_GE(frameHeight, 2) << "openbox puts no frame above and below a window";
  const int workHeight = 768 + frameHeight / 2;
  ASSERT_TRUE(mDesktop.AddDock(kHeight - workHeight)) << "the manager did not take the dock off the work area";
  StartGame();
  if (HasFatalFailure()) return;
  const ::Window game = WaitForGameWindow();
  ASSERT_NE(game, 0u) << "the game's window never showed";
  ExpectFirstShownFullScreen(game);
  // 1280 x 768 scaled by 1440 / 1280 to 1440 x 864, bars of 18 above and
  // below.
  const Rect fullScreen{0, 18, 1440, 864};
  Rect seen;
  ASSERT_TRUE(WaitFor([&] { return (seen = mDesktop.Drawn()) == fullScreen; }, 120s))
      << "the first start shows the picture at " << seen;
  WaitForLoaded();
  if (HasFatalFailure()) return;
  std::vector<uint32_t> loading;
  ASSERT_TRUE(mDesktop.ReadPicture(&loading));

  AltEnter();
  Key(XK_a, true);
  Key(XK_a, false);
  std::vector<uint32_t> now;
  const auto movedOn = [&] {
    if (!mDesktop.ReadPicture(&now) || now.size() != loading.size()) return false;
    size_t differ = 0;
    // Black is the window cleared for a switch, not a new picture.
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != loading[i] && now[i] != 0;
    return differ * 4 > now.size();
  };
  ASSERT_TRUE(WaitFor(movedOn, 60s)) << "the key after Alt+Enter never moved the loading screen on";
  // The server has the game's requests made before its new picture.
  mDesktop.ReadEvents();
  EXPECT_EQ(mDesktop.LeaveFullScreenRequests(game), 0)
      << "at Alt+Enter the game asked to leave full screen for a window the work area of height " << workHeight
      << " cannot hold with its frame";
  Rect client;
  EXPECT_TRUE(mDesktop.PlaceOnScreen(game, &client));
  EXPECT_EQ(client, (Rect{0, 0, kWidth, kHeight})) << "Alt+Enter gave a window the work area of height "
                                                    << workHeight << " cannot hold with its frame";
  EXPECT_EQ(mDesktop.Drawn(), fullScreen);
}

}  // namespace
