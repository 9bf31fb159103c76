#pragma once

// Looks, from a connection and thread of its own, whether the pointer stands
// in a window's client area, until stopped: each look holds the server
// still, so the pointer and the window are seen at one moment.

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace platform::xtest {

class PointerWatch {
 public:
  struct Seen {
    int mLooks = 0;
    int mOutside = 0;
    // The first look outside: the pointer, and the client area then.
    int mFirstX = 0, mFirstY = 0;
    int mFirstLeft = 0, mFirstTop = 0, mFirstWidth = 0, mFirstHeight = 0;
  };
  // On the display named (empty: $DISPLAY).
  explicit PointerWatch(::Window window, const std::string& displayName = {})
      : mThread([this, window, displayName] { Run(window, displayName); }) {}
  ~PointerWatch() { Stop(); }
  Seen Stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    return mSeen;
  }

 private:
  void Run(::Window window, const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) return;
    const ::Window root = DefaultRootWindow(display);
    while (!mStop) {
      XGrabServer(display);
      ::Window r = 0, child = 0;
      int x = 0, y = 0, wx = 0, wy = 0, left = 0, top = 0;
      unsigned int mask = 0;
      XWindowAttributes a{};
      const bool known = XQueryPointer(display, root, &r, &child, &x, &y, &wx, &wy, &mask) != 0 &&
                         XGetWindowAttributes(display, window, &a) != 0 &&
                         XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child) != 0;
      XUngrabServer(display);
      XFlush(display);
      if (known) {
        ++mSeen.mLooks;
        if ((x < left || y < top || x >= left + a.width || y >= top + a.height) && mSeen.mOutside++ == 0) {
          mSeen.mFirstX = x;
          mSeen.mFirstY = y;
          mSeen.mFirstLeft = left;
          mSeen.mFirstTop = top;
          mSeen.mFirstWidth = a.width;
          mSeen.mFirstHeight = a.height;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XCloseDisplay(display);
  }

  std::atomic<bool> mStop{false};
  Seen mSeen;
  std::thread mThread;
};

}  // namespace platform::xtest
