// The game's main window as the X server and the window manager (openbox)
// see it, on desktops of the test's own: the first start with fresh
// settings is full screen from the window's first appearance (never shown
// framed at its own size first, as a flash of a window before the full
// screen); after Alt+Enter the window stands centred across the work area
// and at 38.2 % of the free height from its top, from its first framed
// appearance, and a pointer over the picture's top rows stays on its
// picture pixel from the first moment; a window left in its place stands
// there to the pixel start after start, with openbox and without a window
// manager; a saved place that would put the frame off the work area comes
// back 4 pixels inside it; where a dock leaves room for the window but
// not for the frame around it, Alt+Enter keeps full screen; and under
// openbox, icewm (with its task bar) and fluxbox (which never tells a new
// window's frame) alike the window stands at the rule, wholly on the work
// area, after Alt+Enter, after full screen and back, and at the next start;
// under a manager that never frames a window, a move is saved.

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
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window/PointerWatch.h"
#include "tests/platform/window/GameOnDesktop.h"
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

  void StartDesktop(int width, int height, bool withManager = true) {
    StartDesktop(width, height, withManager ? platform::xtest::Manager::Openbox : platform::xtest::Manager::NoManager);
  }
  void StartDesktop(int width, int height, platform::xtest::Manager manager) {
    const std::string missing = mDesktop.Start(width, height, manager);
    ASSERT_TRUE(missing.empty()) << missing;
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(mDesktop.GetDisplay(), &event, &error, &major, &minor)) << "no XTEST";
    ASSERT_TRUE(XFixesQueryExtension(mDesktop.GetDisplay(), &event, &error)) << "no XFIXES";
  }

  // The game on the desktop; the first time with fresh settings (its first
  // start is full screen), again with what it saved before.
  void StartGame() {
    if (mHome.empty()) {
      mHome = platform::xtest::MakeGameHome("silva-window-place");
      ASSERT_FALSE(mHome.empty());
    }
    mGame = platform::xtest::SpawnGame(mDesktop.Variable(), mHome);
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

  // The game started and its window on the screen: the window, or 0 with
  // the failure told.
  ::Window StartShownGame() {
    StartGame();
    if (HasFatalFailure()) return 0;
    const ::Window game = WaitForGameWindow();
    if (game == 0) ADD_FAILURE() << "the game's window never showed";
    return game;
  }
  // As above, and past its loading.
  ::Window StartLoadedGame() {
    const ::Window game = StartShownGame();
    if (game == 0) return 0;
    WaitForLoaded();
    return HasFatalFailure() ? 0 : game;
  }

  // SIGTERM, as the desktop ends a program; the game saves its settings.
  void StopGame() {
    platform::xtest::Stop(mGame);
    mGame = -1;
  }

  fs::path SettingsFile() const { return mHome / "config" / "Hollowmere" / "Silvaquen" / "settings.ini"; }
  // A number the game saved (as a signed 32-bit value); false when absent.
  bool SavedNumber(const std::string& name, long* value) const {
    std::ifstream in(SettingsFile());
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string all = text.str();
    if (!std::regex_search(all, m, std::regex("\\n" + name + "=dword:(\\d+)"))) return false;
    *value = static_cast<long>(static_cast<int32_t>(std::stoul(m[1])));
    return true;
  }
  // Puts the window's saved place into the settings, as a run would have.
  void SavePlace(int x, int y) {
    std::ifstream in(SettingsFile());
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string all = text.str();
    for (const auto& [name, value] : {std::pair{"PreferredX", x}, std::pair{"PreferredY", y}})
      all = std::regex_replace(all, std::regex(std::string("\\n") + name + "=dword:\\d+"),
                               std::string("\n") + name + "=dword:" + std::to_string(static_cast<uint32_t>(value)));
    std::ofstream(SettingsFile()) << all;
  }

  // The loaded game's first start asks for the player's name (a key moves
  // the loading screen on to it); the player's profile keeps the screen
  // mode, so a later start is windowed when the player left it so.
  void MakePlayer() {
    const fs::path profiles = mHome / "data" / "Hollowmere" / "Silvaquen" / "profilex.dat";
    const bool made = WaitFor(
        [&] {
          for (const KeySym key : {XK_a, XK_BackSpace, XK_r, XK_o, XK_b, XK_i, XK_n}) {
            Key(key, true);
            Key(key, false);
            std::this_thread::sleep_for(300ms);
          }
          Key(XK_Return, true);
          Key(XK_Return, false);
          return WaitFor([&] { return fs::exists(profiles); }, 3s);
        },
        60s);
    ASSERT_TRUE(made) << "no player's profile in " << profiles << " after the name was typed";
  }

  // The game's window and its frame (the window itself without a manager),
  // once they have stood still for a moment.
  bool StandingPlace(::Window game, Rect* client, Rect* outer) {
    Rect lastClient, lastOuter;
    int still = 0;
    return WaitFor(
        [&] {
          if (!mDesktop.PlaceOnScreen(game, client, outer)) return false;
          still = *client == lastClient && *outer == lastOuter ? still + 1 : 0;
          lastClient = *client;
          lastOuter = *outer;
          return still >= 20;
        },
        60s);
  }

  // Where the window with its frame stood each time the frame (the window
  // itself without a manager) was mapped or configured at the given size
  // (any size but the screen's with a width of 0), in the server's order
  // since step `from` and since it was made.
  std::vector<Rect> PlacesAtSize(::Window game, int width, int height, size_t from = 0) {
    mDesktop.ReadEvents();
    const ::Window frame = mDesktop.FrameOf(game);
    std::vector<Rect> places;
    const std::vector<XDesktop::Step>& story = mDesktop.StoryOf(frame != 0 ? frame : game);
    // A window of a new run may have the number of an old one.
    for (size_t i = 0; i < story.size(); ++i)
      if (story[i].kind == XDesktop::Step::Created) from = std::max(from, i);
    for (size_t i = from; i < story.size(); ++i) {
      const XDesktop::Step& step = story[i];
      const bool atSize = width == 0 ? step.place != Rect{0, 0, mDesktop.Width(), mDesktop.Height()}
                                     : step.place.width == width && step.place.height == height;
      if ((step.kind == XDesktop::Step::Mapped || step.kind == XDesktop::Step::Configured) && atSize)
        places.push_back(step.place);
    }
    return places;
  }
  size_t StoryLength(::Window game) {
    mDesktop.ReadEvents();
    const ::Window frame = mDesktop.FrameOf(game);
    return mDesktop.StoryOf(frame != 0 ? frame : game).size();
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

  void WaitForLoaded() {
    const int cx = mDesktop.Width() / 2, cy = mDesktop.Height() / 2;
    XTestFakeMotionEvent(mDesktop.GetDisplay(), 0, cx, cy, CurrentTime);
    XSync(mDesktop.GetDisplay(), False);
    ASSERT_TRUE(WaitFor([&] { return !mDesktop.ArrowShows(); }, 120s)) << "the game never hid the system's arrow";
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
  const ::Window game = StartShownGame();
  if (game == 0) return;
  ExpectFirstShownFullScreen(game);
}

struct DesktopCase {
  const char* name;
  int width, height;
  bool manager = true;
};

// The game's picture: 1280 x 768 on a desktop wider than 4:3, else
// 1024 x 768.
int PictureWidth(const DesktopCase& desktop) { return desktop.width * 3 > desktop.height * 4 ? 1280 : 1024; }
constexpr int kPictureHeight = 768;

std::string CaseName(const ::testing::TestParamInfo<DesktopCase>& info) { return info.param.name; }

class WindowAfterAltEnter : public GameWindowPlace, public ::testing::WithParamInterface<DesktopCase> {};

// Centred across, and at 38.2 % of the free height from the top (no
// dock), frame included, from its first framed appearance on: every place
// the frame took out of full screen is that one (without a manager, every
// place the window took at its size). The window asks by its own corner
// (StaticGravity): this catches a manager that puts the frame's corner there,
// off by its border and title (1282 x 793 at 320,129, not 319,109, on 1920 x 1080).
TEST_P(WindowAfterAltEnter, IsCentredAcrossAndAtTheGoldenCutDown) {
  const DesktopCase desktop = GetParam();
  StartDesktop(desktop.width, desktop.height, desktop.manager);
  if (HasFatalFailure()) return;
  const ::Window game = StartLoadedGame();
  if (game == 0) return;

  const size_t before = StoryLength(game);
  AltEnter();
  Rect client, outer;
  const int width = PictureWidth(desktop);
  const auto windowed = [&] { return mDesktop.PlaceOnScreen(game, &client, &outer) && client.width == width; };
  ASSERT_TRUE(WaitFor(windowed, 60s)) << "no window after Alt+Enter: " << client;
  EXPECT_EQ(client.height, kPictureHeight);
  const int freeWidth = desktop.width - outer.width, freeHeight = desktop.height - outer.height;
  const Rect expected{freeWidth / 2, static_cast<int>(std::trunc(freeHeight * 0.382)), outer.width, outer.height};
  ASSERT_TRUE(StandingPlace(game, &client, &outer)) << "the window never stood still";
  EXPECT_EQ(outer, expected) << "the window with its frame";
  const std::vector<Rect> places =
      PlacesAtSize(game, desktop.manager ? 0 : outer.width, desktop.manager ? 0 : outer.height, before);
  EXPECT_FALSE(places.empty()) << "the server never told the window's place";
  for (const Rect& place : places) EXPECT_EQ(place, expected) << "on its way, the window with its frame stood elsewhere";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowAfterAltEnter,
                         ::testing::Values(DesktopCase{"Hd", 1920, 1080}, DesktopCase{"Uhd", 3840, 2160},
                                           DesktopCase{"FourByThree", 1600, 1200},
                                           DesktopCase{"HdWithoutManager", 1920, 1080, false}),
                         CaseName);

class PointerAfterAltEnter : public GameWindowPlace, public ::testing::WithParamInterface<DesktopCase> {};

// The pointer over the picture's top rows, where the window's title bar
// comes: from the first moment after Alt+Enter it stands over the window,
// never on the title bar, and ends over its picture pixel. It was put
// first where the window was asked to stand, the frame's height above the
// window openbox then showed (the arrow at 960,136 for up to a second on
// 1920 x 1080, before 961,156).
TEST_P(PointerAfterAltEnter, OverThePictureTopItNeverLeavesTheWindow) {
  const DesktopCase desktop = GetParam();
  StartDesktop(desktop.width, desktop.height, desktop.manager);
  if (HasFatalFailure()) return;
  const ::Window game = StartLoadedGame();
  if (game == 0) return;

  // The picture scaled to the desktop between bars; the pointer on its 12th
  // row from the top, in the middle.
  const int width = PictureWidth(desktop);
  const double scale = std::min(static_cast<double>(desktop.width) / width,
                                static_cast<double>(desktop.height) / kPictureHeight);
  const int left = (desktop.width - static_cast<int>(std::lround(width * scale))) / 2;
  const int top = (desktop.height - static_cast<int>(std::lround(kPictureHeight * scale))) / 2;
  const int screenX = desktop.width / 2, screenY = top + 11;
  const int pixelX = static_cast<int>(std::floor((screenX - left) / scale));
  const int pixelY = static_cast<int>(std::floor((screenY - top) / scale));
  XTestFakeMotionEvent(mDesktop.GetDisplay(), 0, screenX, screenY, CurrentTime);
  XSync(mDesktop.GetDisplay(), False);
  // The game takes the motion at its next frame.
  std::this_thread::sleep_for(1s);

  platform::xtest::PointerWatch watch(game, mDesktop.Variable().substr(std::string("DISPLAY=").size()));
  AltEnter();
  Rect client, outer;
  const auto windowed = [&] { return mDesktop.PlaceOnScreen(game, &client, &outer) && client.width == width; };
  ASSERT_TRUE(WaitFor(windowed, 60s)) << "no window after Alt+Enter: " << client;
  ASSERT_TRUE(StandingPlace(game, &client, &outer)) << "the window never stood still";
  const platform::xtest::PointerWatch::Seen seen = watch.Stop();
  EXPECT_EQ(seen.mOutside, 0) << "of " << seen.mLooks << " looks after Alt+Enter the pointer stood outside the window, "
                              << "first at " << seen.mFirstX << "," << seen.mFirstY << " with the window at "
                              << Rect{seen.mFirstLeft, seen.mFirstTop, seen.mFirstWidth, seen.mFirstHeight};
  ::Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(mDesktop.GetDisplay(), mDesktop.Root(), &root, &child, &x, &y, &wx, &wy, &mask);
  EXPECT_NEAR(x - client.x, pixelX, 1) << "the pointer left its picture pixel";
  EXPECT_NEAR(y - client.y, pixelY, 1) << "the pointer left its picture pixel";
}

INSTANTIATE_TEST_SUITE_P(Desktops, PointerAfterAltEnter,
                         ::testing::Values(DesktopCase{"Hd", 1920, 1080}, DesktopCase{"Uhd", 3840, 2160}), CaseName);

class WindowLeftInItsPlace : public GameWindowPlace, public ::testing::WithParamInterface<DesktopCase> {};

// A player's first start, Alt+Enter, and the end of the game (SIGTERM);
// then three more starts: each stands where the window was left, to the
// pixel, from its first framed appearance on, and saves that place again
// as the frame's corner. The saved corner was asked for as the window's
// own, and openbox added its frame at every start: 1 pixel right and 20
// down each time.
TEST_P(WindowLeftInItsPlace, StandsThereToThePixelStartAfterStart) {
  const DesktopCase desktop = GetParam();
  StartDesktop(desktop.width, desktop.height, desktop.manager);
  if (HasFatalFailure()) return;
  ::Window game = StartLoadedGame();
  if (game == 0) return;
  MakePlayer();
  if (HasFatalFailure()) return;
  AltEnter();
  Rect client, outer;
  const int width = PictureWidth(desktop);
  ASSERT_TRUE(WaitFor([&] { return mDesktop.PlaceOnScreen(game, &client, &outer) && client.width == width; }, 60s))
      << "no window after Alt+Enter: " << client;
  ASSERT_TRUE(StandingPlace(game, &client, &outer)) << "the window never stood still";
  StopGame();

  for (int start = 2; start <= 4; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    long savedX = 0, savedY = 0;
    ASSERT_TRUE(SavedNumber("PreferredX", &savedX) && SavedNumber("PreferredY", &savedY)) << "no saved place";
    EXPECT_EQ(savedX, outer.x) << "the saved place is not the corner of the window with its frame, " << outer;
    EXPECT_EQ(savedY, outer.y) << "the saved place is not the corner of the window with its frame, " << outer;
    game = StartShownGame();
    if (game == 0) return;
    Rect nowClient, nowOuter;
    ASSERT_TRUE(StandingPlace(game, &nowClient, &nowOuter)) << "the window never stood still";
    EXPECT_EQ(nowClient, client) << "the window";
    EXPECT_EQ(nowOuter, outer) << "the window with its frame";
    for (const Rect& place : PlacesAtSize(game, outer.width, outer.height))
      EXPECT_EQ(place, outer) << "on its way, the window with its frame stood elsewhere";
    StopGame();
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowLeftInItsPlace,
                         ::testing::Values(DesktopCase{"Hd", 1920, 1080},
                                           DesktopCase{"HdWithoutManager", 1920, 1080, false}),
                         CaseName);

// 1920 x 1080 with a dock of 100 along the bottom: the work area is 1920 x
// 980. A saved place that would put the window with its frame past an edge
// of the work area brings it back 4 pixels inside that edge; one inside
// stays. Saved places from another desktop, or from before the dock.
TEST_F(GameWindowPlace, ASavedPlaceOffTheWorkAreaComesBackInside) {
  constexpr int kWidth = 1920, kHeight = 1080, kDock = 100, kWorkHeight = kHeight - kDock;
  StartDesktop(kWidth, kHeight);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(mDesktop.AddDock(kDock)) << "the manager did not take the dock off the work area";
  ::Window game = StartLoadedGame();
  if (game == 0) return;
  MakePlayer();
  if (HasFatalFailure()) return;
  AltEnter();
  Rect client, outer;
  ASSERT_TRUE(WaitFor([&] { return mDesktop.PlaceOnScreen(game, &client, &outer) && client.width == 1280; }, 60s))
      << "no window after Alt+Enter: " << client;
  ASSERT_TRUE(StandingPlace(game, &client, &outer)) << "the window never stood still";
  StopGame();

  const int right = kWidth - 4 - outer.width, bottom = kWorkHeight - 4 - outer.height;
  const struct {
    const char* name;
    int savedX, savedY;
    int x, y;
  } cases[] = {{"past the right edge and the dock", 5000, 5000, right, bottom},
               {"past the left and top edges", -1000, -1000, 4, 4},
               {"on the dock", 100, 900, 100, bottom},
               {"inside", 200, 150, 200, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavePlace(c.savedX, c.savedY);
    game = StartShownGame();
    if (game == 0) return;
    const Rect expected{c.x, c.y, outer.width, outer.height};
    Rect nowClient, nowOuter;
    ASSERT_TRUE(StandingPlace(game, &nowClient, &nowOuter)) << "the window never stood still";
    EXPECT_EQ(nowOuter, expected) << "the window with its frame, saved at " << c.savedX << "," << c.savedY;
    for (const Rect& place : PlacesAtSize(game, outer.width, outer.height))
      EXPECT_EQ(place, expected) << "on its way, the window with its frame stood elsewhere";
    StopGame();
  }
}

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
  const ::Window game = StartShownGame();
  if (game == 0) return;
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

// A manager that names itself on the root window but neither frames windows
// nor tells a new window's frame (as managers that put no frame around
// windows may): the window, placed by a frame it could not know, waits a
// moment for one, then stands as it is, and a later move (the manager's, at
// the player's asking) is the place the settings keep. Waiting for a frame
// for good, the game took no move again and saved the place it was put at.
TEST_F(GameWindowPlace, AMoveUnderAManagerThatNeverFramesIsSaved) {
  StartDesktop(1920, 1080, false);
  if (HasFatalFailure()) return;
  Display* d = mDesktop.GetDisplay();
  const ::Window check = XCreateSimpleWindow(d, mDesktop.Root(), -10, -10, 1, 1, 0, 0, 0);
  for (const ::Window on : {mDesktop.Root(), check})
    XChangeProperty(d, on, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  XSync(d, False);
  const ::Window game = StartLoadedGame();
  if (game == 0) return;
  AltEnter();
  Rect client;
  ASSERT_TRUE(WaitFor([&] { return mDesktop.PlaceOnScreen(game, &client) && client.width == 1280; }, 60s))
      << "no window after Alt+Enter: " << client;
  // Past the game's wait for a frame (5 s, WindowSdl), with time to spare on
  // a busy machine.
  std::this_thread::sleep_for(8s);
  constexpr int kMovedX = 200, kMovedY = 150;
  XMoveWindow(d, game, kMovedX, kMovedY);
  // Closed as the manager's close button closes it: the game takes the move
  // before the close, both told in the server's order.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = game;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, game, False, NoEventMask, &close);
  XSync(d, False);
  const pid_t pid = mGame;
  const bool ended = WaitFor([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 60s);
  if (ended) {
    platform::xtest::Children::Get().Forget(pid);
    mGame = -1;
  }
  ASSERT_TRUE(ended) << "the game did not end when its window was closed";
  long savedX = 0, savedY = 0;
  ASSERT_TRUE(SavedNumber("PreferredX", &savedX) && SavedNumber("PreferredY", &savedY)) << "no saved place";
  EXPECT_EQ(savedX, kMovedX);
  EXPECT_EQ(savedY, kMovedY);
}

class WindowUnderManager : public GameWindowPlace, public ::testing::WithParamInterface<platform::xtest::Manager> {
 protected:
  // The window at the picture's size, once it stands still; its frame's
  // place in *outer.
  bool StandingWindow(::Window game, Rect* outer) {
    Rect client;
    return WaitFor([&] { return mDesktop.PlaceOnScreen(game, &client, outer) && client.width == 1280; }, 60s) &&
           StandingPlace(game, &client, outer) && client.width == 1280;
  }
};

// 1920 x 1080 under each manager: the first Alt+Enter from a full-screen
// start puts the window with its frame at the rule (centred across the
// work area, 38.2 % of its free height down), wholly on the work area; it
// comes back there after full screen and again, and at the next start.
// icewm kept the window in the screen's corner, its frame at -5,-24 and
// the title bar off the screen: it refused the move of the still
// screen-sized window made before its new size. fluxbox never tells a new
// window's frame: the window stood its frame's height above the rule, and
// saved by the frame learnt later, higher again at each start.
TEST_P(WindowUnderManager, StandsAtTheRuleWhollyOnTheWorkArea) {
  StartDesktop(1920, 1080, GetParam());
  if (HasFatalFailure()) return;
  ::Window game = StartLoadedGame();
  if (game == 0) return;
  MakePlayer();
  if (HasFatalFailure()) return;
  const Rect work = mDesktop.WorkArea();
  AltEnter();
  Rect outer;
  ASSERT_TRUE(StandingWindow(game, &outer)) << "no window standing after Alt+Enter: " << outer;
  const Rect rule = mDesktop.PlaceByTheRule(outer);
  EXPECT_EQ(outer, rule) << "the window with its frame, on the work area " << work;
  EXPECT_TRUE(outer.x >= work.x && outer.y >= work.y && outer.x + outer.width <= work.x + work.width &&
              outer.y + outer.height <= work.y + work.height)
      << "the window with its frame, " << outer << ", is not wholly on the work area " << work;

  // Window, full screen, window: the frame known from the first window.
  AltEnter();
  Rect client;
  ASSERT_TRUE(WaitFor(
      [&] { return mDesktop.PlaceOnScreen(game, &client) && client == Rect{0, 0, 1920, 1080}; }, 60s))
      << "no full screen after the second Alt+Enter: " << client;
  AltEnter();
  Rect again;
  ASSERT_TRUE(StandingWindow(game, &again)) << "no window standing after the third Alt+Enter: " << again;
  EXPECT_EQ(again, rule) << "back from full screen, the window with its frame";
  StopGame();

  long savedX = 0, savedY = 0;
  ASSERT_TRUE(SavedNumber("PreferredX", &savedX) && SavedNumber("PreferredY", &savedY)) << "no saved place";
  EXPECT_EQ(savedX, rule.x);
  EXPECT_EQ(savedY, rule.y);
  game = StartShownGame();
  if (game == 0) return;
  Rect next;
  ASSERT_TRUE(StandingWindow(game, &next)) << "no window standing at the next start: " << next;
  EXPECT_EQ(next, rule) << "at the next start, the window with its frame";
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowUnderManager,
                         ::testing::Values(platform::xtest::Manager::Openbox, platform::xtest::Manager::Icewm,
                                           platform::xtest::Manager::Fluxbox),
                         [](const ::testing::TestParamInfo<platform::xtest::Manager>& info) {
                           return platform::xtest::ManagerLabel(info.param);
                         });

}  // namespace
