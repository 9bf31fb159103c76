// How long the game shows black on Alt+Enter, each way, for two game
// binaries side by side: each run starts one binary on a fresh virtual X
// server (Xvfb) with openbox and fresh settings, so it starts full screen,
// switches to a window and back a few times, and reads the game's client
// area every couple of milliseconds. The black time of a switch runs from
// the first look that finds the client area all black to the first look
// after it that finds a picture in the new mode; a switch that never goes
// black counts 0. Runs alternate between the binaries, so the machine's
// load of the moment falls on both alike. See README.md.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window/XDesktop.h"

namespace {

// The virtual desktop's helpers of the window tests.
using platform::xtest::IgnoreXError;
using platform::xtest::Property;
using platform::xtest::Spawn;
using platform::xtest::Stop;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

struct Options {
  std::vector<std::string> games;
  std::vector<std::pair<int, int>> sizes;
  int runs = 3;
  int switches = 2;
  int display = -1;
  std::vector<std::string> gameArgs;
};

// A switch's measure: black time in ms, or a negative value when the new
// mode never showed a picture in time.
struct Run {
  std::vector<double> toWindow, toFullScreen;
};

class Desktop {
 public:
  ~Desktop() { End(); }

  std::string Start(int width, int height, int display) {
    mWidth = width;
    mHeight = height;
    std::string number;
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    if (display >= 0) {
      number = std::to_string(display);
      mServer = Spawn({"Xvfb", ":" + number, "-screen", "0", size, "-nolisten", "tcp"}, {});
    } else {
      int fds[2];
      if (pipe(fds) != 0) return "no pipe";
      mServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp"}, {});
      close(fds[1]);
      char c = 0;
      while (mServer > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
      close(fds[0]);
    }
    if (mServer <= 0) return "cannot run Xvfb (package xvfb)";
    mVariable = "DISPLAY=:" + number;
    XSetErrorHandler(&IgnoreXError);
    WaitFor([&] { return (mDisplay = XOpenDisplay((":" + number).c_str())) != nullptr; }, 30s);
    if (mDisplay == nullptr) return "Xvfb :" + number + " did not start";
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(mDisplay, &event, &error, &major, &minor)) return "the X server has no XTEST";
    mManager = Spawn({"openbox", "--sm-disable"}, {mVariable});
    if (mManager <= 0) return "cannot run openbox (package openbox)";
    // A game shown before openbox manages windows would never show.
    return platform::xtest::WaitForManager(mDisplay, 60s) ? std::string() : "openbox did not come up";
  }

  std::string StartGame(const std::string& program, const std::vector<std::string>& args) {
    std::string pattern = (fs::temp_directory_path() / "switch-black-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return "no temporary folder";
    mHome = pattern;
    for (const char* sub : {"config", "data", "cache"}) fs::create_directories(mHome / sub);
    // The game's content: demo/ of the tree the binary was built in.
    const fs::path demo = fs::absolute(program).parent_path().parent_path().parent_path() / "demo";
    if (!fs::is_directory(demo)) return "no demo/ folder two levels above " + program;
    std::string command = "cd '" + demo.string() + "' && exec '" + fs::absolute(program).string() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    mGame = Spawn({"sh", "-c", command},
                  {mVariable, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                   "XDG_CONFIG_HOME=" + (mHome / "config").string(), "XDG_DATA_HOME=" + (mHome / "data").string(),
                   "XDG_CACHE_HOME=" + (mHome / "cache").string(), "XDG_RUNTIME_DIR=" + mHome.string()});
    return mGame > 0 ? std::string() : "cannot run " + program;
  }

  void End() {
    Stop(mGame);
    mGame = -1;
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
    mDisplay = nullptr;
    Stop(mManager);
    mManager = -1;
    Stop(mServer);
    mServer = -1;
    std::error_code ec;
    if (!mHome.empty()) fs::remove_all(mHome, ec);
    mHome.clear();
  }

  ::Window Root() const { return DefaultRootWindow(mDisplay); }

  // The game's client window: the one the manager lists.
  ::Window GameWindow() {
    const std::vector<long> clients = Property(mDisplay, Root(), "_NET_CLIENT_LIST", XA_WINDOW);
    return clients.empty() ? 0 : static_cast<::Window>(clients.back());
  }

  // The game's client area on the screen; false while it is not shown.
  bool ClientBox(int* x, int* y, int* width, int* height) {
    const ::Window window = GameWindow();
    XWindowAttributes a{};
    if (window == 0 || XGetWindowAttributes(mDisplay, window, &a) == 0 || a.map_state != IsViewable) return false;
    ::Window child = 0;
    XTranslateCoordinates(mDisplay, window, Root(), 0, 0, x, y, &child);
    *width = a.width;
    *height = a.height;
    return true;
  }

  // Whether anything but black shows in the client area, looked at along
  // five rows across it (a picture fills them; black bars do not matter).
  bool ShowsPicture(int x, int y, int width, int height) {
    const int left = std::max(x, 0), right = std::min(x + width, mWidth);
    if (right <= left) return false;
    for (int k = 1; k <= 5; ++k) {
      const int row = y + height * k / 6;
      if (row < 0 || row >= mHeight) continue;
      XImage* image = XGetImage(mDisplay, Root(), left, row, static_cast<unsigned>(right - left), 1, AllPlanes,
                                ZPixmap);
      if (image == nullptr) continue;
      bool drawn = false;
      for (int i = 0; i < right - left && !drawn; ++i) drawn = (XGetPixel(image, i, 0) & 0xFFFFFFu) != 0;
      XDestroyImage(image);
      if (drawn) return true;
    }
    return false;
  }

  void AltEnter() {
    const KeyCode alt = XKeysymToKeycode(mDisplay, XK_Alt_L), enter = XKeysymToKeycode(mDisplay, XK_Return);
    XTestFakeKeyEvent(mDisplay, alt, True, 0);
    XTestFakeKeyEvent(mDisplay, enter, True, 0);
    XTestFakeKeyEvent(mDisplay, enter, False, 0);
    XTestFakeKeyEvent(mDisplay, alt, False, 0);
    XSync(mDisplay, False);
  }

  void MovePointer(int x, int y) {
    XTestFakeMotionEvent(mDisplay, 0, x, y, 0);
    XSync(mDisplay, False);
  }

  // Waits until the client area has the full-screen size (or not) and shows
  // a picture; the black time on the way, or -1 when that took over 30 s.
  double MeasureSwitch(bool toFullScreen) {
    const auto start = Clock::now();
    double blackSince = -1;
    while (MsSince(start) < 30000) {
      int x = 0, y = 0, w = 0, h = 0;
      const bool shown = ClientBox(&x, &y, &w, &h);
      const bool picture = shown && ShowsPicture(x, y, w, h);
      const double now = MsSince(start);
      if (shown && !picture && blackSince < 0) blackSince = now;
      const bool fullSize = w == mWidth && h == mHeight;
      if (picture && fullSize == toFullScreen) return blackSince < 0 ? 0.0 : now - blackSince;
      std::this_thread::sleep_for(2ms);
    }
    return -1;
  }

  // Waits until the game's window shows a picture.
  bool WaitForPicture(std::chrono::milliseconds limit) {
    return WaitFor(
        [&] {
          int x = 0, y = 0, w = 0, h = 0;
          return ClientBox(&x, &y, &w, &h) && ShowsPicture(x, y, w, h);
        },
        limit);
  }

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

 private:
  int mWidth = 0, mHeight = 0;
  pid_t mServer = -1, mManager = -1, mGame = -1;
  std::string mVariable;
  Display* mDisplay = nullptr;
  fs::path mHome;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One start of a game: full screen, then to a window and back `switches`
// times. Empty on success, else what went wrong.
std::string MeasureOnce(const Options& options, const std::string& game, int width, int height, Run* run) {
  Desktop desktop;
  std::string error = desktop.Start(width, height, options.display);
  if (!error.empty()) return error;
  error = desktop.StartGame(game, options.gameArgs);
  if (!error.empty()) return error;
  if (!desktop.WaitForPicture(120s)) return "the game showed no picture within 120 s";
  const bool fullScreen = WaitFor(
      [&] {
        int x = 0, y = 0, w = 0, h = 0;
        return desktop.ClientBox(&x, &y, &w, &h) && w == width && h == height && desktop.ShowsPicture(x, y, w, h);
      },
      60s);
  if (!fullScreen) return "the game did not start full screen";
  // Loading settles; the pointer rests over the picture.
  desktop.MovePointer(width / 2, height / 2);
  std::this_thread::sleep_for(3s);
  for (int i = 0; i < options.switches; ++i) {
    for (const bool toFullScreen : {false, true}) {
      desktop.AltEnter();
      const double black = desktop.MeasureSwitch(toFullScreen);
      if (black < 0) return toFullScreen ? "no full-screen picture within 30 s" : "no window picture within 30 s";
      (toFullScreen ? run->toFullScreen : run->toWindow).push_back(black);
      std::this_thread::sleep_for(1500ms);
    }
  }
  return {};
}

void Usage() {
  std::fprintf(stderr,
               "usage: bench_switch_black -g GAME_A -g GAME_B [-s WxH]... [-n RUNS] [-k SWITCHES] [-d DISPLAY]\n"
               "                          [-- GAME_ARGS...]\n"
               "  -g  a game binary (build/<dir>/silvaquen of a tree; its demo/ is the content); one or more\n"
               "  -s  desktop size, repeatable (default 1920x1080 and 2560x1440)\n"
               "  -n  starts of each game per size (default 3), alternating between the games\n"
               "  -k  round trips (to a window and back) per start (default 2)\n"
               "  -d  X display number to use (default: the first free one)\n");
}

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--") {
      for (++i; i < argc; ++i) o->gameArgs.push_back(argv[i]);
      break;
    }
    const char* v = next();
    if (v == nullptr) return false;
    if (a == "-g") {
      o->games.push_back(v);
    } else if (a == "-s") {
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
      o->sizes.emplace_back(w, h);
    } else if (a == "-n") {
      o->runs = std::atoi(v);
    } else if (a == "-k") {
      o->switches = std::atoi(v);
    } else if (a == "-d") {
      o->display = std::atoi(v);
    } else {
      return false;
    }
  }
  if (o->sizes.empty()) o->sizes = {{1920, 1080}, {2560, 1440}};
  return !o->games.empty() && o->runs > 0 && o->switches > 0;
}

std::string Join(const std::vector<double>& v) {
  std::string out;
  for (const double d : v) out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(d + 0.5));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    Usage();
    return 2;
  }
  int failures = 0;
  for (const auto& [width, height] : options.sizes) {
    std::map<std::string, Run> runs;
    // A B B A A B ...: neither binary always goes first.
    for (int r = 0; r < options.runs; ++r) {
      for (size_t g = 0; g < options.games.size(); ++g) {
        const size_t index = r % 2 == 0 ? g : options.games.size() - 1 - g;
        const std::string& game = options.games[index];
        Run once;
        const std::string error = MeasureOnce(options, game, width, height, &once);
        std::printf("%dx%d %s run %d: to window %s ms, to full screen %s ms%s%s\n", width, height, game.c_str(),
                    r + 1, Join(once.toWindow).c_str(), Join(once.toFullScreen).c_str(), error.empty() ? "" : ": ",
                    error.c_str());
        std::fflush(stdout);
        if (!error.empty()) ++failures;
        Run& all = runs[game];
        all.toWindow.insert(all.toWindow.end(), once.toWindow.begin(), once.toWindow.end());
        all.toFullScreen.insert(all.toFullScreen.end(), once.toFullScreen.begin(), once.toFullScreen.end());
      }
    }
    std::printf("\n%dx%d, black time of a switch (median of n, max), ms\n", width, height);
    for (const std::string& game : options.games) {
      const Run& all = runs[game];
      const auto most = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
      std::printf("  %-50s to window %6.0f (n %zu, max %5.0f)   to full screen %6.0f (n %zu, max %5.0f)\n",
                  game.c_str(), Median(all.toWindow), all.toWindow.size(), most(all.toWindow),
                  Median(all.toFullScreen), all.toFullScreen.size(), most(all.toFullScreen));
    }
    for (size_t g = 1; g < options.games.size(); ++g) {
      const Run& first = runs[options.games[0]];
      const Run& other = runs[options.games[g]];
      const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
      std::printf("  ratio %s / %s: to window %.2f, to full screen %.2f\n", options.games[g].c_str(),
                  options.games[0].c_str(), ratio(Median(other.toWindow), Median(first.toWindow)),
                  ratio(Median(other.toFullScreen), Median(first.toFullScreen)));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
