/*
 * Talks to the X server and the window manager through Xlib, past what SDL offers: it learns how
 * thick a window's frame is, and sets a window's background, hints, state and place. The frame can
 * be had in two ways: before a window exists, by asking the manager about a probe window on a
 * separate connection, or afterwards, from the framed window itself. The functions given an SDL
 * window first fetch its X handles and return false without them. Nothing is kept between calls.
 * Requests that change a window are flushed or synced before returning, since Xlib would otherwise
 * hold them in its buffer.
 */
#include "platform/window/x11/X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include "platform/window/x11/X11Handles.h"

#include <chrono>
#include <cstring>

namespace platform {

namespace {

bool OnX11() {
  // Null while SDL has no video driver running, which counts as not X11.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// One CARDINAL or WINDOW property of the root window, or the first `count`
// of an array; false when it is not set.
bool ReadLongs(Display* display, ::Window window, const char* name, Atom type, long* out, unsigned long count) {
  // With True the atom is only looked up, not created: a name nobody has interned cannot be a
  // property that is set.
  const Atom atom = XInternAtom(display, name, True);
  if (atom == 0) return false;
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, window, atom, 0, static_cast<long>(count), False, type, &actualType,
                                     &format, &items, &after, &data);
  const bool ok = got == 0 && data != nullptr && format == 32 && items >= count;
  // Xlib hands format 32 items over as an array of long, even where long has 64 bits, hence
  // sizeof(long) and not 4.
  if (ok) std::memcpy(out, data, sizeof(long) * count);
  if (data != nullptr) XFree(data);
  return ok;
}

// Looks the atom up in the list the manager publishes on the root window. Without that list, or
// with a name nobody has interned, the answer is no.
bool ManagerSupports(Display* display, ::Window root, const char* what) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom wanted = XInternAtom(display, what, True);
  if (supported == 0 || wanted == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &items, &after, &data) ==
          0 &&
      data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < items && !found; ++i) found = atoms[i] == wanted;
  }
  if (data != nullptr) XFree(data);
  return found;
}

bool WaitForPropertyChange(Display* display, ::Window window, Atom atom, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    XEvent event;
    // Xlib's queue is emptied before each poll: an event already read from the socket would not
    // wake poll. Changes of the window's other properties are dropped here.
    while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event) != 0)
      if (event.xproperty.atom == atom) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    // The result is not needed: after an event, a timeout or an interruption the loop looks at the
    // queue again, and the deadline fixed at the start ends it.
    poll(&fd, 1, static_cast<int>(left));
  }
}

// True means the frame is known, an empty one included; false means it could not be learnt. With
// no window manager running there is no frame, so zeros are a real answer.
bool AskFrame(Display* display, X11FrameSize* frame) {
  const ::Window root = DefaultRootWindow(display);
  long check = 0;
  if (!ReadLongs(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) || check == 0) {
    *frame = X11FrameSize{};
    return true;
  }
  if (!ManagerSupports(display, root, "_NET_REQUEST_FRAME_EXTENTS")) return false;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XSetWindowAttributes attributes{};
  // Selected as the probe is created, before the request goes out, so that the manager's answer
  // cannot come unnoticed. The probe is never mapped and does not appear on screen.
  attributes.event_mask = PropertyChangeMask;
  const ::Window probe = XCreateWindow(display, root, 0, 0, 64, 64, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWEventMask, &attributes);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  // A manager answers at once, or a busy one within a moment. Unknown, the
  // frame is learnt once the window is framed, and the window moved by it.
  constexpr int kAskMs = 250;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  const bool changed = WaitForPropertyChange(display, probe, extents, kAskMs);
  long values[4] = {0, 0, 0, 0};
  const bool told = changed && ReadLongs(display, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL, values, 4);
  // Destroyed before the answer is judged, so that no return below leaves the probe behind.
  XDestroyWindow(display, probe);
  XSync(display, False);
  if (!told) return false;
  // One side out of range rejects the whole answer. The property lists left, right, top, bottom
  // while X11FrameSize takes left, top, right, bottom, so 4, 4, 24, 4 is stored as 4, 24, 4, 4.
  for (const long v : values)
    if (v < 0 || v > 4096) return false;
  *frame = X11FrameSize{static_cast<int32_t>(values[0]), static_cast<int32_t>(values[2]),
                        static_cast<int32_t>(values[1]), static_cast<int32_t>(values[3])};
  return true;
}

}  // namespace

bool QueryX11NewWindowFrame(X11FrameSize* frame) {
  if (!OnX11()) return false;
  // A connection of its own: no window of SDL's need exist yet, and SDL's
  // queue never sees the probe's events.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool ok = AskFrame(display, frame);
  XCloseDisplay(display);
  return ok;
}

bool QueryX11WindowFrame(SDL_Window* window, X11FrameSize* frame) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  const ::Window root = DefaultRootWindow(x.mDisplay);
  // The window the manager put ours into: the root's child above it.
  ::Window top = x.mWindow;
  // Climbs from our window to the root's direct child; a manager may nest several windows in
  // between. The bound keeps the walk finite if the tree changes meanwhile.
  for (int depth = 0; depth < 16; ++depth) {
    ::Window r = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x.mDisplay, top, &r, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  // Still the root's own child: no manager has put it into a frame, so there is none to read.
  if (top == x.mWindow) return false;
  long values[4] = {0, 0, 0, 0};
  const bool named = ReadLongs(x.mDisplay, x.mWindow, "_NET_FRAME_EXTENTS", XA_CARDINAL, values, 4);
  for (const long v : values)
    if (v < 0 || v > 4096) return false;
  // Four zeros are not taken at their word; the windows are measured below to confirm them.
  if (named && (values[0] | values[1] | values[2] | values[3]) != 0) {
    *frame = X11FrameSize{static_cast<int32_t>(values[0]), static_cast<int32_t>(values[2]),
                          static_cast<int32_t>(values[1]), static_cast<int32_t>(values[3])};
    return true;
  }
  XWindowAttributes outer{}, inner{};
  if (XGetWindowAttributes(x.mDisplay, top, &outer) == 0 || XGetWindowAttributes(x.mDisplay, x.mWindow, &inner) == 0)
    return false;
  int innerX = 0, innerY = 0;
  ::Window child = 0;
  // The attributes give a place relative to the parent, here a frame window, so our corner is
  // translated to root coordinates to compare with the outer window.
  if (XTranslateCoordinates(x.mDisplay, x.mWindow, root, 0, 0, &innerX, &innerY, &child) == 0) return false;
  // The outer window's border is the frame's too.
  const int outerWidth = outer.width + 2 * outer.border_width, outerHeight = outer.height + 2 * outer.border_width;
  // With the outer window at 100,50 sized 810x630 without border, and ours at 105,75 sized
  // 800x600, the frame is 5 left, 25 top, 5 right and 5 bottom.
  const X11FrameSize seen{innerX - outer.x, innerY - outer.y, outer.x + outerWidth - innerX - inner.width,
                          outer.y + outerHeight - innerY - inner.height};
  if (seen.mLeft < 0 || seen.mTop < 0 || seen.mRight < 0 || seen.mBottom < 0) return false;
  // A manager that names frames is believed alone: while it lays its frame
  // out, the frame's windows may stand a pixel elsewhere (fluxbox).
  const bool none = (seen.mLeft | seen.mTop | seen.mRight | seen.mBottom) == 0;
  // So under such a manager a measured frame passes only if it is empty and the property said so
  // too.
  if (ManagerSupports(x.mDisplay, root, "_NET_FRAME_EXTENTS") && !(named && none)) return false;
  *frame = seen;
  return true;
}

bool MakeX11WindowBlackUntilDrawn(SDL_Window* window) {
  X11Handles x;
  XWindowAttributes current{};
  if (!GetX11Handles(window, &x) || XGetWindowAttributes(x.mDisplay, x.mWindow, &current) == 0) return false;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixelOfScreen(current.screen);
  // The server discards the old contents on a resize and fills with the background, instead of
  // keeping the picture at a corner.
  attributes.bit_gravity = ForgetGravity;
  XChangeWindowAttributes(x.mDisplay, x.mWindow, CWBackPixel | CWBitGravity, &attributes);
  XFlush(x.mDisplay);
  return true;
}

bool ClearX11Window(SDL_Window* window) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  // Paints the window with its background, which is black once MakeX11WindowBlackUntilDrawn has
  // set it. A changed background alone repaints nothing.
  XClearWindow(x.mDisplay, x.mWindow);
  XSync(x.mDisplay, False);
  return true;
}

bool AskX11FullScreenAtFirstShow(SDL_Window* window) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  const Atom state = XInternAtom(x.mDisplay, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(x.mDisplay, "_NET_WM_STATE_FULLSCREEN", False);
  // Managers read this property when the window is mapped, so it has to be written before the
  // first show. Replacing drops any other state listed there.
  XChangeProperty(x.mDisplay, x.mWindow, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&fullScreen), 1);
  XFlush(x.mDisplay);
  return true;
}

bool PlaceX11WindowByItsOwnCorner(SDL_Window* window) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return false;
  long supplied = 0;
  // SDL's own hints (the asked place, sizes) are kept.
  if (XGetWMNormalHints(x.mDisplay, x.mWindow, hints, &supplied) == 0) hints->flags = 0;
  hints->flags |= PWinGravity;
  // The asked place then means the client area's corner, not the frame's: at 100,100 under a 24
  // pixel title, the title starts at y 76.
  hints->win_gravity = StaticGravity;
  XSetWMNormalHints(x.mDisplay, x.mWindow, hints);
  XFree(hints);
  XFlush(x.mDisplay);
  return true;
}

bool OfferX11Maximise(SDL_Window* window, bool offered) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return false;
  const Atom hints = XInternAtom(x.mDisplay, "_MOTIF_WM_HINTS", False);
  if (offered) {
    // Without the property the manager falls back to its own defaults, maximising included.
    XDeleteProperty(x.mDisplay, x.mWindow, hints);
  } else {
    // Flags (functions, decorations), then each listed outright: managers
    // differ on the "all but these" form.
    constexpr long kFunctions = 1, kDecorations = 2;
    // The maximise bits, 16 among the functions and 64 among the decorations, are the ones left
    // out of these lists.
    constexpr long kResize = 2, kMove = 4, kMinimise = 8, kClose = 32;
    constexpr long kBorder = 2, kResizeHandles = 4, kTitle = 8, kMenu = 16, kMinimiseButton = 32;
    const long value[5] = {kFunctions | kDecorations, kResize | kMove | kMinimise | kClose,
                           kBorder | kResizeHandles | kTitle | kMenu | kMinimiseButton, 0, 0};
    XChangeProperty(x.mDisplay, x.mWindow, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 5);
  }
  XFlush(x.mDisplay);
  return true;
}

bool MoveX11Window(SDL_Window* window, int32_t x, int32_t y) {
  X11Handles h;
  if (!GetX11Handles(window, &h)) return false;
  // True from here means the request was sent; a window manager may still place the window
  // elsewhere.
  XMoveWindow(h.mDisplay, h.mWindow, x, y);
  XFlush(h.mDisplay);
  return true;
}

bool MoveAndSizeX11Window(SDL_Window* window, int32_t x, int32_t y, int32_t width, int32_t height) {
  X11Handles h;
  // X refuses a zero size with an error, and a negative one would turn into a huge unsigned value
  // in the casts.
  if (!GetX11Handles(window, &h) || width <= 0 || height <= 0) return false;
  XMoveResizeWindow(h.mDisplay, h.mWindow, x, y, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  XFlush(h.mDisplay);
  return true;
}

}  // namespace platform
