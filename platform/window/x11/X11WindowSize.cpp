#include "platform/window/x11/X11WindowSize.h"

#include <X11/Xatom.h>
#include "platform/window/x11/X11Handles.h"

#include <initializer_list>

namespace platform {

namespace {

// The window's attributes and its top-left corner on the root window.
bool ReadArea(const X11Handles& x, XWindowAttributes* attributes, int* rootX, int* rootY) {
  if (XGetWindowAttributes(x.mDisplay, x.mWindow, attributes) == 0) return false;
  ::Window child = 0;
  return XTranslateCoordinates(x.mDisplay, x.mWindow, attributes->root, 0, 0, rootX, rootY, &child) != 0;
}

}  // namespace

bool QueryX11WindowSize(SDL_Window* window, int32_t* width, int32_t* height) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x.mDisplay, x.mWindow, &attributes) == 0) return false;
  if (attributes.width <= 0 || attributes.height <= 0) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

bool NoticeX11WindowSize(SDL_Window* window, int32_t width, int32_t height) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  // A sent notice gives the place on the root window, as a window manager's
  // own notices do.
  XWindowAttributes attributes{};
  int rootX = 0, rootY = 0;
  if (!ReadArea(x, &attributes, &rootX, &rootY)) return false;
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.display = x.mDisplay;
  event.xconfigure.event = x.mWindow;
  event.xconfigure.window = x.mWindow;
  event.xconfigure.x = rootX;
  event.xconfigure.y = rootY;
  event.xconfigure.border_width = attributes.border_width;
  event.xconfigure.above = 0;
  event.xconfigure.override_redirect = attributes.override_redirect;
  // SDL takes a size from a notice only when it differs from the last
  // notice's, and the last may have told this very size before SDL asked
  // for another (full screen again, still not granted): a notice one pixel
  // wider goes first, so the true one always counts.
  for (const int32_t w : {width + 1, width}) {
    event.xconfigure.width = w;
    event.xconfigure.height = height;
    if (XSendEvent(x.mDisplay, x.mWindow, False, StructureNotifyMask, &event) == 0) return false;
  }
  XSync(x.mDisplay, False);
  return true;
}

bool AdoptX11WindowSize(SDL_Window* window) {
  // A window manager that answers the request while this runs may change
  // the size between the look and the notice: the next look sees it.
  for (int pass = 0; pass < 3; ++pass) {
    int32_t realWidth = 0, realHeight = 0;
    if (!QueryX11WindowSize(window, &realWidth, &realHeight)) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w == realWidth && h == realHeight) return true;
    if (!NoticeX11WindowSize(window, realWidth, realHeight)) return false;
    // SDL reads the notice now; its size events stay queued for the next
    // pump.
    SDL_PumpEvents();
  }
  return true;
}

bool CoverX11ScreenWithoutManager(SDL_Window* window) {
  X11Handles h;
  if (!GetX11Handles(window, &h)) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(h.mDisplay, h.mWindow, &attributes) == 0 || attributes.screen == nullptr) return false;
  // A running manager names its check window on the root window.
  const Atom check = XInternAtom(h.mDisplay, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != 0) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(h.mDisplay, attributes.root, check, 0, 1, False, AnyPropertyType, &type, &format,
                                       &count, &after, &data);
    if (data != nullptr) XFree(data);
    if (got == 0 && type != 0 && count > 0) return false;
  }
  XMoveResizeWindow(h.mDisplay, h.mWindow, 0, 0, static_cast<unsigned>(WidthOfScreen(attributes.screen)),
                    static_cast<unsigned>(HeightOfScreen(attributes.screen)));
  XRaiseWindow(h.mDisplay, h.mWindow);
  XSync(h.mDisplay, False);
  return true;
}

bool QueryX11WindowArea(SDL_Window* window, X11WindowArea* area) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  XWindowAttributes attributes{};
  int rootX = 0, rootY = 0;
  if (!ReadArea(x, &attributes, &rootX, &rootY)) return false;
  *area = X11WindowArea{rootX, rootY, attributes.width, attributes.height};
  return true;
}

bool QueryX11Pointer(SDL_Window* window, int32_t* x, int32_t* y) {
  X11Handles h;
  if (!GetX11Handles(window, &h)) return false;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int mask = 0;
  if (XQueryPointer(h.mDisplay, h.mWindow, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask) == 0) return false;
  *x = windowX;
  *y = windowY;
  return true;
}

bool TellSdlX11Pointer(SDL_Window* window, int32_t x, int32_t y) {
  X11Handles h;
  if (!GetX11Handles(window, &h)) return false;
  XEvent event{};
  event.xmotion.type = MotionNotify;
  event.xmotion.display = h.mDisplay;
  event.xmotion.window = h.mWindow;
  event.xmotion.root = DefaultRootWindow(h.mDisplay);
  event.xmotion.x = x;
  event.xmotion.y = y;
  event.xmotion.same_screen = True;
  if (XSendEvent(h.mDisplay, h.mWindow, False, PointerMotionMask, &event) == 0) return false;
  XSync(h.mDisplay, False);
  return true;
}

}  // namespace platform
