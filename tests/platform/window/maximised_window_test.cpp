// The game's window maximised by the window manager, on desktops of the
// test's own under openbox, icewm and fluxbox: a maximise takes the game to
// full screen; Alt+Enter then gives the window back at its own size, out of
// the manager's maximised state, where it stood before, and it stays a
// window; a later maximise gives full screen again, and the window's place
// and the window mode left are what the settings keep. Each round
// maximises by another of the ways a player has: as a tool or a pager asks
// it (the client message `wmctrl -b add,maximized_vert,maximized_horz`
// sends), one way first and the other after it, and under fluxbox by its
// key (Alt+F10) and with its maximised frame named before the maximise, as
// fluxbox's own key and menu maximise on a busy machine. The game's window has no maximise box: icewm, which reads that
// from the window, offers none and refuses the request; openbox and fluxbox maximise it all the same. The manager's own
// full screen (its key, a tool's request) is the player's switch as well, both ways.

// Test labels: realwindow
// Test each case alone
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/window/GameOnDesktop.h"
#include "tests/platform/window/XDesktop.h"

namespace {
namespace maximised {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::xtest::Manager;
using platform::xtest::Rect;
using platform::xtest::WaitFor;
using platform::xtest::XDesktop;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// The game's window on a desktop wider than 4:3.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 768;

class MaximisedWindow : public ::testing::TestWithParam<Manager> {
 protected:
  void TearDown() override {
    platform::xtest::Stop(mGame);
    std::error_code ec;
    if (!mHome.empty()) fs::remove_all(mHome, ec);
  }

  void StartDesktop() {
    const std::string missing = mDesktop.Start(kScreenWidth, kScreenHeight, GetParam());
    ASSERT_TRUE(missing.empty()) << missing;
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(mDesktop.GetDisplay(), &event, &error, &major, &minor)) << "no XTEST";
  }

  // The game with fresh settings (its first start is full screen), past its
  // loading: its window, or 0 with the failure told.
  ::Window StartLoadedGame() {
    mHome = platform::xtest::MakeGameHome("silva-maximised");
    if (mHome.empty()) {
      ADD_FAILURE() << "no home for the game";
      return 0;
    }
    mGame = platform::xtest::SpawnGame(mDesktop.Variable(), mHome);
    if (mGame <= 0) {
      ADD_FAILURE() << "the game did not start";
      return 0;
    }
    ::Window game = 0;
    WaitFor(
        [&] {
          game = mDesktop.FindWindow("Silvaquen");
          Rect place;
          return game != 0 && mDesktop.PlaceOnScreen(game, &place);
        },
        120s);
    if (game == 0) {
      ADD_FAILURE() << "the game's window never showed";
      return 0;
    }
    // The game hides the system's arrow once its loading is over.
    XTestFakeMotionEvent(mDesktop.GetDisplay(), 0, kScreenWidth / 2, kScreenHeight / 2, CurrentTime);
    XSync(mDesktop.GetDisplay(), False);
    if (!WaitFor([&] { return !mDesktop.ArrowShows(); }, 120s)) {
      ADD_FAILURE() << "the game never finished loading";
      return 0;
    }
    return game;
  }

  // The game from its first start (full screen) to a window by Alt+Enter,
  // standing at the rule's place: a frame the manager tells only once the
  // window is framed moves the window there later, and a check's rounds
  // start from there. Its window, its place and the frame the manager names.
  void StartAsAWindowAtTheRule(::Window* game, Rect* place, platform::xtest::Frame* frame) {
    StartDesktop();
    if (HasFatalFailure()) return;
    *game = StartLoadedGame();
    ASSERT_NE(*game, 0u);
    AltEnter();
    ASSERT_TRUE(WindowStands(*game, place)) << "Alt+Enter from the first start gave no window: " << ClientPlace(*game);
    Rect outer;
    ASSERT_TRUE(WaitFor(
        [&] { return mDesktop.PlaceOnScreen(*game, place, &outer) && outer == mDesktop.PlaceByTheRule(outer); }, 30s))
        << "the first window is not at the rule's place: " << outer << " for " << mDesktop.PlaceByTheRule(outer);
    *frame = NamedFrame(*game);
  }

  // Ends the game as the player left it, a window at `place`: what the
  // settings keep is the window mode and the frame's corner.
  void ExpectSavedAsTheWindowAt(const Rect& place, const platform::xtest::Frame& frame) {
    platform::xtest::Stop(mGame);
    mGame = -1;
    EXPECT_EQ(Saved("ScreenMode"), 0) << "the window left was not saved as the screen mode";
    EXPECT_EQ(Saved("PreferredX"), place.x - frame.left) << "the saved place is not the frame's corner, " << place;
    EXPECT_EQ(Saved("PreferredY"), place.y - frame.top) << "the saved place is not the frame's corner, " << place;
  }

  void AltEnter() { Keys({{XK_Alt_L, true}, {XK_Return, true}, {XK_Return, false}, {XK_Alt_L, false}}); }

  // Whether no client holds the keyboard: keys go where the focus is.
  bool KeyboardFree() {
    Display* d = mDesktop.GetDisplay();
    const int got = XGrabKeyboard(d, mDesktop.Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (got == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    return got == GrabSuccess;
  }

  // Each key event `apart` after the one before it.
  void Keys(std::initializer_list<std::pair<KeySym, bool>> keys, std::chrono::milliseconds apart = 0ms) {
    Display* d = mDesktop.GetDisplay();
    for (const auto& [key, down] : keys) {
      XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), down ? True : False, CurrentTime);
      XSync(d, False);
      std::this_thread::sleep_for(apart);
    }
  }

  // What `wmctrl -b add,maximized_vert,maximized_horz` sends (one way only
  // when the other is not asked).
  void AskToMaximise(::Window game, bool vertical = true, bool horizontal = true) {
    Display* d = mDesktop.GetDisplay();
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = game;
    request.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;  // add
    if (vertical) request.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    if (horizontal)
      request.xclient.data.l[vertical ? 2 : 1] =
          static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    XSendEvent(d, mDesktop.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync(d, False);
  }

  // Alt and the key given, a key of the manager's own, as fast as a
  // person's fingers: fluxbox keeps the keyboard to itself when its key is
  // let go before it has read the press, and later keys never reach the
  // game.
  void ManagersKey(KeySym key) { Keys({{XK_Alt_L, true}, {key, true}, {key, false}, {XK_Alt_L, false}}, 20ms); }

  // The manager's own full screen, made or ended as the player reaches it:
  // by its key where it has one (Alt+F11 under icewm and fluxbox), else by
  // the request a key of the player's or `wmctrl -b add,fullscreen` sends.
  void ManagersFullScreen(::Window game, bool on) {
    if (GetParam() == Manager::Icewm || GetParam() == Manager::Fluxbox) {
      ManagersKey(XK_F11);
      return;
    }
    Display* d = mDesktop.GetDisplay();
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = game;
    request.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    request.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
    request.xclient.data.l[3] = 2;  // from a pager or a tool: the player's own
    XSendEvent(d, mDesktop.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync(d, False);
  }

  // Where the keys go, for a failure's message: a key that the game never
  // got changes nothing.
  std::string KeysGoTo(::Window game) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(mDesktop.GetDisplay(), &focus, &revert);
    std::ostringstream out;
    if (!KeyboardFree()) out << "; another client holds the keyboard";
    if (focus == game) return out.str() + "; the keys go to the game";
    out << "; the keys go to window 0x" << std::hex << focus << ", not the game's 0x" << game;
    return out.str();
  }

  // Whether the manager lists any of these states on the window.
  bool StateLists(::Window game, std::initializer_list<const char*> states) {
    Display* d = mDesktop.GetDisplay();
    for (const long atom : platform::xtest::Property(d, game, "_NET_WM_STATE", XA_ATOM))
      for (const char* state : states)
        if (static_cast<Atom>(atom) == XInternAtom(d, state, False)) return true;
    return false;
  }
  bool ListedFullScreen(::Window game) { return StateLists(game, {"_NET_WM_STATE_FULLSCREEN"}); }

  // Full screen standing, as a player sees it before the next key.
  bool FullScreenStands(::Window game, std::chrono::milliseconds limit = 30s) {
    int still = 0;
    return WaitFor([&] { return (still = IsFullScreen(game) && ListedFullScreen(game) ? still + 1 : 0) >= 10; }, limit);
  }

  // The frame the manager names on the window (left, right, top, bottom).
  platform::xtest::Frame NamedFrame(::Window game) {
    const std::vector<long> f =
        platform::xtest::Property(mDesktop.GetDisplay(), game, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (f.size() != 4) return {};
    return {static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]), static_cast<int>(f[3])};
  }

  // What fluxbox does first when it maximises a window: it names its
  // maximised frame on the window, the frame without its border, and tells
  // the window of its place in that frame, at the window's own size, before
  // it tells of the maximise; held apart here long enough for the game to
  // take it alone, as it does in some of fluxbox's own maximises.
  void TellMaximisedFrameFirst(::Window game, const Rect& client) {
    Display* d = mDesktop.GetDisplay();
    const platform::xtest::Frame frame = NamedFrame(game);
    const int border = frame.left;
    const long slim[4] = {0, 0, frame.top - border, frame.bottom - border};
    XChangeProperty(d, game, XInternAtom(d, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(slim), 4);
    TellPlace(game, Rect{client.x - border, client.y - border, client.width, client.height});
  }

  // A notice of a place, as a manager sends one (synthetic, in the screen's
  // terms), held alone long enough for the game to take it: fluxbox tells
  // the window's place without its border on its way to full screen,
  // before the window goes there, and on a busy machine the game reads it
  // alone.
  void TellPlace(::Window game, const Rect& place) {
    Display* d = mDesktop.GetDisplay();
    XEvent notice{};
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.event = game;
    notice.xconfigure.window = game;
    notice.xconfigure.x = place.x;
    notice.xconfigure.y = place.y;
    notice.xconfigure.width = place.width;
    notice.xconfigure.height = place.height;
    XSendEvent(d, game, False, StructureNotifyMask, &notice);
    XSync(d, False);
    std::this_thread::sleep_for(2s);
  }

  Rect ClientPlace(::Window game) {
    Rect place;
    if (!mDesktop.PlaceOnScreen(game, &place)) return Rect{};
    return place;
  }
  bool IsFullScreen(::Window game) { return ClientPlace(game) == Rect{0, 0, kScreenWidth, kScreenHeight}; }
  // The window at its own size, standing still for a moment.
  bool WindowStands(::Window game, Rect* place, std::chrono::milliseconds limit = 30s) {
    Rect last;
    int still = 0;
    return WaitFor(
        [&] {
          *place = ClientPlace(game);
          still = *place == last && place->width == kWindowWidth && place->height == kWindowHeight ? still + 1 : 0;
          last = *place;
          return still >= 10;
        },
        limit);
  }
  // The manager lists a maximise among what the player may do with the
  // window (its title button, its menu).
  bool MaximiseOffered(::Window game) {
    Display* d = mDesktop.GetDisplay();
    const Atom vertical = XInternAtom(d, "_NET_WM_ACTION_MAXIMIZE_VERT", False);
    const Atom horizontal = XInternAtom(d, "_NET_WM_ACTION_MAXIMIZE_HORZ", False);
    for (const long atom : platform::xtest::Property(d, game, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
      if (static_cast<Atom>(atom) == vertical || static_cast<Atom>(atom) == horizontal) return true;
    return false;
  }
  bool MaximisedByTheManager(::Window game) {
    return StateLists(game, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
  }

  // A number the game saved (as a signed 32-bit value), -1 when absent; the
  // screen mode is 0 windowed, 1 full screen.
  long Saved(const std::string& name) const {
    std::ifstream in(mHome / "config" / "Hollowmere" / "Silvaquen" / "settings.ini");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::smatch m;
    if (!std::regex_search(all, m, std::regex("\\n" + name + "=dword:(\\d+)"))) return -1;
    return static_cast<long>(static_cast<int32_t>(std::stoul(m[1])));
  }

  XDesktop mDesktop;
  pid_t mGame = -1;
  fs::path mHome;
};

// The ways a player maximises the window.
enum class Route { Asked, OneWayThenBoth, Key, FrameToldFirst };

const char* RouteName(Route route) {
  switch (route) {
    case Route::Asked: return "asked as wmctrl asks";
    case Route::OneWayThenBoth: return "up and down first, then across";
    case Route::Key: return "by Alt+F10";
    case Route::FrameToldFirst: return "its maximised frame told first";
  }
  return "?";
}

std::vector<Route> RoutesOf(Manager manager) {
  switch (manager) {
    case Manager::Openbox: return {Route::Asked, Route::OneWayThenBoth};
    case Manager::Fluxbox: return {Route::FrameToldFirst, Route::Key, Route::Asked, Route::OneWayThenBoth};
    default: return {};
  }
}

// Every Alt+Enter after the first maximise showed the window for 100-400 ms
// and went back to full screen, and full screen was saved: the maximise
// was still taken as standing, and the manager gave the window back
// maximised. Under fluxbox the window came back a pixel up and left after
// some maximises, further at each, and was saved there: fluxbox names its
// maximised frame, a pixel slimmer, before it tells of the maximise, and
// the game placed the window by that frame. A window maximised one way
// only, standing so, was taken for a window at a place of its own.
TEST_P(MaximisedWindow, GoesFullScreenAndComesBackAsTheWindowItWas) {
  ::Window game = 0;
  Rect before;
  platform::xtest::Frame frame;
  StartAsAWindowAtTheRule(&game, &before, &frame);
  if (HasFatalFailure()) return;

  if (GetParam() == Manager::Icewm) {
    // The window offered no maximise before it was told not to.
    EXPECT_FALSE(MaximiseOffered(game)) << "the window without a maximise box is offered one";
    AskToMaximise(game);
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
      ASSERT_EQ(ClientPlace(game), before) << "the manager maximised a window it offers no maximise";
      std::this_thread::sleep_for(50ms);
    }
  }
  for (const Route route : RoutesOf(GetParam())) {
    SCOPED_TRACE(std::string("maximised ") + RouteName(route));
    switch (route) {
      case Route::Asked: AskToMaximise(game); break;
      case Route::OneWayThenBoth: {
        AskToMaximise(game, true, false);
        Rect tall;
        ASSERT_TRUE(WaitFor(
            [&] {
              const Rect now = ClientPlace(game);
              const bool stands = now == tall && now.height > kWindowHeight && now.width == kWindowWidth;
              tall = now;
              return stands;
            },
            30s))
            << "the window was not maximised up and down: " << ClientPlace(game);
        // Long enough for the game to take the place it stands at.
        std::this_thread::sleep_for(1s);
        AskToMaximise(game, false, true);
        break;
      }
      case Route::Key: ManagersKey(XK_F10); break;
      case Route::FrameToldFirst:
        TellMaximisedFrameFirst(game, before);
        AskToMaximise(game);
        break;
    }
    // Full screen standing, as a player sees it before the next key.
    int still = 0;
    ASSERT_TRUE(WaitFor([&] { return (still = IsFullScreen(game) ? still + 1 : 0) >= 10; }, 30s))
        << "the maximised window did not go full screen: " << ClientPlace(game);
    AltEnter();
    Rect after;
    ASSERT_TRUE(WindowStands(game, &after)) << "Alt+Enter gave no window: " << ClientPlace(game);
    // A window for good, not for a moment.
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
      const Rect now = ClientPlace(game);
      ASSERT_EQ(now, after) << "the window did not stay a window";
      std::this_thread::sleep_for(50ms);
    }
    EXPECT_FALSE(MaximisedByTheManager(game)) << "the manager still holds the window maximised";
    EXPECT_EQ(after, before) << "not where it stood";
    before = after;
  }

  ExpectSavedAsTheWindowAt(before, frame);
}

// The manager's full screen was taken for a window of that size: the game
// kept its mode, and the next Alt+Enter asked for the window it already
// had (nothing changed on the screen); the manager's end of the game's full
// screen alike. Under icewm the place the full-screen window stands at,
// the screen's corner, was taken for the player's: every later window
// stood there, and it was saved. Under fluxbox the place it tells on its
// way, its border taken away, was taken for the player's: the window came
// back a pixel up and left.
TEST_P(MaximisedWindow, FollowsTheManagersOwnFullScreenBothWays) {
  ::Window game = 0;
  Rect before;
  platform::xtest::Frame frame;
  StartAsAWindowAtTheRule(&game, &before, &frame);
  if (HasFatalFailure()) return;

  // A switch made at once, not after a second Alt+Enter.
  constexpr auto kAtOnce = 10s;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    {
      SCOPED_TRACE("the manager's full screen from the window");
      if (GetParam() == Manager::Fluxbox)
        TellPlace(game, Rect{before.x - frame.left, before.y - frame.left, before.width, before.height});
      ManagersFullScreen(game, true);
      ASSERT_TRUE(FullScreenStands(game)) << "the manager did not make the window full screen: " << ClientPlace(game);
      AltEnter();
      Rect after;
      ASSERT_TRUE(WindowStands(game, &after, kAtOnce))
          << "Alt+Enter gave no window: " << ClientPlace(game) << KeysGoTo(game);
      EXPECT_FALSE(ListedFullScreen(game)) << "the manager still holds the window full screen";
      EXPECT_EQ(after, before) << "not where it stood";
    }
    {
      SCOPED_TRACE("the manager's end of the game's full screen");
      AltEnter();
      ASSERT_TRUE(FullScreenStands(game, kAtOnce))
          << "Alt+Enter gave no full screen: " << ClientPlace(game) << KeysGoTo(game);
      ManagersFullScreen(game, false);
      Rect after;
      ASSERT_TRUE(WindowStands(game, &after)) << "the manager's end gave no window: " << ClientPlace(game);
      EXPECT_EQ(after, before) << "not where it stood";
      AltEnter();
      ASSERT_TRUE(FullScreenStands(game, kAtOnce))
          << "Alt+Enter gave no full screen: " << ClientPlace(game) << KeysGoTo(game);
      AltEnter();
      ASSERT_TRUE(WindowStands(game, &after, kAtOnce)) << "Alt+Enter gave no window: " << ClientPlace(game);
      EXPECT_EQ(after, before) << "not where it stood";
    }
  }

  ExpectSavedAsTheWindowAt(before, frame);
}

INSTANTIATE_TEST_SUITE_P(Managers, MaximisedWindow,
                         ::testing::Values(Manager::Openbox, Manager::Icewm, Manager::Fluxbox),
                         [](const ::testing::TestParamInfo<Manager>& info) {
                           return std::string(platform::xtest::ManagerName(info.param));
                         });

}  // namespace maximised
}  // namespace
