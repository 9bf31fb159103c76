#include "platform/window/x11/X11WindowState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/window/x11/X11Handles.h"

namespace platform {

namespace {

// 1 for the vertical, 2 for the horizontal maximised state.
int MaximizedWays(const X11Handles& x) {
  const Atom vertical = XInternAtom(x.mDisplay, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom horizontal = XInternAtom(x.mDisplay, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int ways = 0;
  if (XGetWindowProperty(x.mDisplay, x.mWindow, XInternAtom(x.mDisplay, "_NET_WM_STATE", False), 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (atoms[i] == vertical) ways |= 1;
      if (atoms[i] == horizontal) ways |= 2;
    }
  }
  if (data != nullptr) XFree(data);
  return ways;
}

}  // namespace

bool IsX11WindowMaximized(SDL_Window* window) {
  X11Handles x;
  return GetX11Handles(window, &x) && MaximizedWays(x) != 0;
}

}  // namespace platform
