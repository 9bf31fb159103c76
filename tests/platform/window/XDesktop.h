#pragma once

// A desktop of the tests' own, seen from outside as a player's X server
// sees it: Xvfb with a window manager (openbox unless the test asks for
// icewm, fluxbox or i3, or for none), an optional dock, the frame the
// manager says it puts around a new window, every top-level window's places
// as the server reports them (create, configure, reparent and map, in
// order), and the picture on the screen.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <source_location>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window/VirtualXServer.h"
#include "tests/platform/window/WindowManagers.h"

namespace platform::xtest {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

struct Frame {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Polls until the condition holds or the time is up. A condition whose X
// call never returns (the server held by another client) ends the program
// a minute after the time, naming the caller's line.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                    std::source_location where = std::source_location::current()) {
  const Deadline deadline("a wait of " + std::to_string(limit.count()) + " ms", limit + std::chrono::minutes(1), where);
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// One property of 32-bit items of a window; empty when it is not set.
inline std::vector<long> Property(Display* display, ::Window window, const char* name, Atom type) {
  std::vector<long> out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type, &actual, &format,
                         &count, &after, &data) == 0 &&
      data != nullptr && format == 32)
    out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data != nullptr) XFree(data);
  return out;
}

// A dock window along the bottom of a screen of the size given, reserving
// its strip of the height given for itself; not mapped yet.
inline ::Window CreateBottomDock(Display* display, int screenWidth, int screenHeight, int height) {
  const ::Window dock =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, screenHeight - height,
                          static_cast<unsigned>(screenWidth), static_cast<unsigned>(height), 0, 0, 0x405080);
  const Atom dockType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dockType), 1);
  const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, screenWidth - 1};
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 12);
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  return dock;
}

// Waits until the window manager manages windows. Openbox names its check
// window on the root window while it still starts, and drops a map request
// made then: a window shown then never shows, and SDL, which waits for it
// to show, waits for good. So a window of this connection's is shown, again
// every second, until the manager has framed it.
inline bool WaitForManager(Display* display, std::chrono::milliseconds limit) {
  const ::Window root = DefaultRootWindow(display);
  const ::Window probe = XCreateSimpleWindow(display, root, 0, 0, 16, 16, 0, 0, 0);
  const auto framed = [&] {
    ::Window r = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, probe, &r, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    XWindowAttributes a{};
    return parent != root && XGetWindowAttributes(display, probe, &a) != 0 && a.map_state == IsViewable;
  };
  const bool managed = WaitFor(
      [&] {
        const std::vector<long> check = Property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        XWindowAttributes a{};
        if (check.empty() || check[0] == 0 || XGetWindowAttributes(display, static_cast<::Window>(check[0]), &a) == 0)
          return false;
        XMapWindow(display, probe);
        XSync(display, False);
        return WaitFor(framed, std::chrono::seconds(1));
      },
      limit);
  XDestroyWindow(display, probe);
  XSync(display, False);
  return managed;
}

// The system's pointer picture has a visible pixel: the arrow shows. The
// game hides it once its loading is over and it draws its own pointer.
inline bool ArrowShows(Display* display) {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display);
  if (cursor == nullptr) return false;
  bool shows = false;
  for (int i = 0; i < cursor->width * cursor->height && !shows; ++i) shows = ((cursor->pixels[i] >> 24) & 0xFF) != 0;
  XFree(cursor);
  return shows;
}

// Windows come and go while the tests look at them: a request about one
// just gone fails, and must not end the test (Xlib's own handler exits).
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class XDesktop {
 public:
  XDesktop() = default;
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;
  ~XDesktop() {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
    mManager.End();
    Stop(mServer);
  }

  // The server of that size with openbox (without a window manager when
  // withManager is false), ready once openbox manages windows; from then on
  // every top-level window's story is kept. Empty when all went well, else
  // what is missing.
  std::string Start(int width, int height, bool withManager = true) {
    return Start(width, height, withManager ? Manager::Openbox : Manager::NoManager);
  }

  // The same with the manager given, ready once it manages windows and has
  // taken its own bar off the work area.
  std::string Start(int width, int height, Manager manager) {
    mWidth = width;
    mHeight = height;
    const std::string number = StartXvfb(width, height, &mServer);
    if (mServer < 0) return "needs Xvfb (package xvfb)";
    if (number.empty()) return "Xvfb did not start";
    mVariable = "DISPLAY=:" + number;
    XSetErrorHandler(&IgnoreXError);
    mDisplay = XOpenDisplay((":" + number).c_str());
    if (mDisplay == nullptr) return "cannot open the display :" + number;
    XSelectInput(mDisplay, Root(), SubstructureNotifyMask);
    if (manager == Manager::NoManager) return {};
    const std::string missing = mManager.Start(manager, mVariable);
    if (!missing.empty()) return missing;
    if (!WaitForManager(mDisplay, std::chrono::seconds(60)))
      return std::string(ManagerName(manager)) + " did not come up";
    // A manager's own bar is up once the work area leaves it out.
    if (mManager.HasBar() && !WaitFor(
                                 [&] {
                                   const std::vector<long> work =
                                       Property(mDisplay, Root(), "_NET_WORKAREA", XA_CARDINAL);
                                   return work.size() >= 4 && work[3] > 0 && work[3] < mHeight;
                                 },
                                 std::chrono::seconds(60)))
      return std::string(ManagerName(manager)) + " did not show its bar";
    return {};
  }

  // A dock along the bottom that reserves its strip; once the manager has
  // taken the strip off the work area.
  bool AddDock(int height) {
    const ::Window dock = CreateBottomDock(mDisplay, mWidth, mHeight, height);
    // A manager just come up may drop a map request made while it starts:
    // the request is made again until the strip is reserved.
    return WaitFor(
        [&] {
          XMapWindow(mDisplay, dock);
          XSync(mDisplay, False);
          return WaitFor(
              [&] {
                const std::vector<long> work = Property(mDisplay, Root(), "_NET_WORKAREA", XA_CARDINAL);
                return work.size() >= 4 && work[3] == mHeight - height;
              },
              std::chrono::seconds(1));
        },
        std::chrono::seconds(30));
  }

  // The frame the manager puts around a new ordinary window, asked as the
  // game asks it; false when the manager does not tell (fluxbox never
  // answers, i3 does not offer the question).
  bool NewWindowFrame(Frame* frame) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const ::Window probe = XCreateWindow(mDisplay, Root(), 0, 0, 64, 64, 0, CopyFromParent, InputOutput, CopyFromParent,
                                         CWEventMask, &attributes);
    std::vector<long> extents;
    // A manager just come up may drop a request made while it starts: it
    // is made again until the manager answers.
    const bool told = WaitFor(
        [&] {
          XEvent request{};
          request.xclient.type = ClientMessage;
          request.xclient.window = probe;
          request.xclient.message_type = XInternAtom(mDisplay, "_NET_REQUEST_FRAME_EXTENTS", False);
          request.xclient.format = 32;
          XSendEvent(mDisplay, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
          XSync(mDisplay, False);
          return WaitFor(
              [&] {
                extents = Property(mDisplay, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL);
                return extents.size() == 4;
              },
              std::chrono::seconds(1));
        },
        std::chrono::seconds(30));
    XDestroyWindow(mDisplay, probe);
    XSync(mDisplay, False);
    if (told)
      *frame = Frame{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                     static_cast<int>(extents[3])};
    return told;
  }

  // What a top-level window went through, in the server's order.
  struct Step {
    enum Kind { Created, Configured, Mapped, Unmapped, ReparentedAway } kind;
    Rect place;  // its place after the step
  };

  // Reads the events the server has sent so far into each window's story.
  void ReadEvents() {
    while (XPending(mDisplay) > 0) {
      XEvent e;
      XNextEvent(mDisplay, &e);
      switch (e.type) {
        case CreateNotify: {
          const XCreateWindowEvent& c = e.xcreatewindow;
          mPlaces[c.window] = Rect{c.x, c.y, c.width, c.height};
          mStories[c.window].push_back(Step{Step::Created, mPlaces[c.window]});
          break;
        }
        case ConfigureNotify: {
          const XConfigureEvent& c = e.xconfigure;
          if (c.event != Root()) break;
          mPlaces[c.window] = Rect{c.x, c.y, c.width, c.height};
          mStories[c.window].push_back(Step{Step::Configured, mPlaces[c.window]});
          break;
        }
        case MapNotify:
          if (e.xmap.event == Root()) mStories[e.xmap.window].push_back(Step{Step::Mapped, mPlaces[e.xmap.window]});
          break;
        case UnmapNotify:
          if (e.xunmap.event == Root())
            mStories[e.xunmap.window].push_back(Step{Step::Unmapped, mPlaces[e.xunmap.window]});
          break;
        case ReparentNotify:
          if (e.xreparent.event == Root() && e.xreparent.parent != Root()) {
            mFrameOf[e.xreparent.window] = e.xreparent.parent;
            mStories[e.xreparent.window].push_back(Step{Step::ReparentedAway, mPlaces[e.xreparent.window]});
          }
          break;
        case ClientMessage: {
          // A client's request to the manager, sent to the root window.
          const XClientMessageEvent& m = e.xclient;
          const Atom fullScreen = XInternAtom(mDisplay, "_NET_WM_STATE_FULLSCREEN", False);
          if (m.message_type == XInternAtom(mDisplay, "_NET_WM_STATE", False) && m.data.l[0] == 0 &&
              (static_cast<Atom>(m.data.l[1]) == fullScreen || static_cast<Atom>(m.data.l[2]) == fullScreen))
            ++mLeaveFullScreenRequests[m.window];
          break;
        }
        default: break;
      }
    }
  }

  const std::vector<Step>& StoryOf(::Window window) { return mStories[window]; }
  // How often the window asked the manager to take it out of full screen.
  int LeaveFullScreenRequests(::Window window) { return mLeaveFullScreenRequests[window]; }
  // The window the manager put the client into (0: none yet).
  ::Window FrameOf(::Window client) const {
    const auto it = mFrameOf.find(client);
    return it == mFrameOf.end() ? 0 : it->second;
  }

  // The first window whose title begins so, anywhere below the root.
  ::Window FindWindow(const std::string& titleStart, ::Window under = 0) {
    if (under == 0) under = Root();
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(mDisplay, under, &root, &parent, &children, &count) == 0) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      // The title may be UTF-8, which XFetchName does not give.
      XTextProperty name{};
      if (XGetWMName(mDisplay, children[i], &name) != 0 && name.value != nullptr) {
        const std::string title(reinterpret_cast<const char*>(name.value), name.nitems);
        if (title.rfind(titleStart, 0) == 0) found = children[i];
        XFree(name.value);
      }
      if (found == 0) found = FindWindow(titleStart, children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // The work area the manager names (its bar and docks left out); the
  // whole screen where it names none.
  Rect WorkArea() {
    const std::vector<long> work = Property(mDisplay, Root(), "_NET_WORKAREA", XA_CARDINAL);
    if (work.size() < 4) return Rect{0, 0, mWidth, mHeight};
    return Rect{static_cast<int>(work[0]), static_cast<int>(work[1]), static_cast<int>(work[2]),
                static_cast<int>(work[3])};
  }

  // Where the window with its frame of `outer`'s size stands by the
  // placement rule: centred across the work area, 38.2 % of its free
  // height down.
  Rect PlaceByTheRule(const Rect& outer) {
    const Rect work = WorkArea();
    return Rect{work.x + (work.width - outer.width) / 2,
                work.y + static_cast<int>(std::trunc((work.height - outer.height) * 0.382)), outer.width,
                outer.height};
  }

  // A viewable window's area on the screen; with the frame the manager
  // says it put around it in *outer.
  bool PlaceOnScreen(::Window window, Rect* client, Rect* outer = nullptr) {
    XWindowAttributes a{};
    if (window == 0 || XGetWindowAttributes(mDisplay, window, &a) == 0 || a.map_state != IsViewable) return false;
    ::Window child = 0;
    XTranslateCoordinates(mDisplay, window, Root(), 0, 0, &client->x, &client->y, &child);
    client->width = a.width;
    client->height = a.height;
    if (outer != nullptr) {
      const std::vector<long> f = Property(mDisplay, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
      const int l = f.size() == 4 ? static_cast<int>(f[0]) : 0, r = f.size() == 4 ? static_cast<int>(f[1]) : 0;
      const int t = f.size() == 4 ? static_cast<int>(f[2]) : 0, b = f.size() == 4 ? static_cast<int>(f[3]) : 0;
      *outer = Rect{client->x - l, client->y - t, client->width + l + r, client->height + t + b};
    }
    return true;
  }

  // The screen as 0xRRGGBB, every `step`th pixel of every `step`th row.
  bool ReadPicture(std::vector<uint32_t>* out, int step = 4) {
    out->clear();
    XImage* image = XGetImage(mDisplay, Root(), 0, 0, mWidth, mHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    for (int y = 0; y < mHeight; y += step) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
      for (int x = 0; x < mWidth; x += step) out->push_back(row[x] & 0xFFFFFFu);
    }
    XDestroyImage(image);
    return true;
  }

  // The bounding box of everything not black on the screen.
  Rect Drawn() {
    XImage* image = XGetImage(mDisplay, Root(), 0, 0, mWidth, mHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return Rect{};
    int left = mWidth, top = mHeight, right = -1, bottom = -1;
    for (int y = 0; y < mHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
      for (int x = 0; x < mWidth; ++x) {
        if ((row[x] & 0xFFFFFFu) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    XDestroyImage(image);
    if (right < 0) return Rect{};
    return Rect{left, top, right - left + 1, bottom - top + 1};
  }

  bool ArrowShows() { return platform::xtest::ArrowShows(mDisplay); }

  Display* GetDisplay() const { return mDisplay; }
  ::Window Root() const { return DefaultRootWindow(mDisplay); }
  // DISPLAY=:n for a child process.
  const std::string& Variable() const { return mVariable; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

 private:
  // A desktop lives as long as its test.
  const Deadline mLimit{"the test program to end", ProgramTimeLeft()};
  int mWidth = 0;
  int mHeight = 0;
  pid_t mServer = -1;
  ManagerProcess mManager;
  std::string mVariable;
  Display* mDisplay = nullptr;
  std::map<::Window, Rect> mPlaces;
  std::map<::Window, std::vector<Step>> mStories;
  std::map<::Window, ::Window> mFrameOf;
  std::map<::Window, int> mLeaveFullScreenRequests;
};

}  // namespace platform::xtest
