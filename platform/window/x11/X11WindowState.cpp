/*
 * Reads the state list that the window manager keeps on the window and answers questions from it.
 * Both state queries fetch the list afresh through ReadStates and search it with Lists, so nothing
 * is remembered between calls. The notice test reads no state; it only recognises the event that
 * tells of a change.
 */
#include "platform/window/x11/X11WindowState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/window/x11/X11Handles.h"

namespace platform {

namespace {

// The states the manager lists on the window; false when the property
// cannot be read. No property at all is a window in no state.
bool ReadStates(const X11Handles& x, std::vector<Atom>* states) {
  states->clear();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.mDisplay, x.mWindow, XInternAtom(x.mDisplay, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                         &type, &format, &count, &after, &data) != Success)
    return false;
  // Xlib returns 32-bit items as an array of C longs, the width of Atom, so the cast also holds
  // where long has 64 bits. An absent property gives format 0 and leaves the list empty.
  if (data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    states->assign(atoms, atoms + count);
  }
  if (data != nullptr) XFree(data);
  return true;
}

bool Lists(const X11Handles& x, const std::vector<Atom>& states, const char* name) {
  const Atom wanted = XInternAtom(x.mDisplay, name, False);
  for (const Atom state : states)
    if (state == wanted) return true;
  return false;
}

}  // namespace

bool IsX11WindowMaximized(SDL_Window* window) {
  X11Handles x;
  std::vector<Atom> states;
  // A failed read looks the same as a window that is not maximised.
  if (!GetX11Handles(window, &x) || !ReadStates(x, &states)) return false;
  return Lists(x, states, "_NET_WM_STATE_MAXIMIZED_VERT") || Lists(x, states, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool QueryX11FullScreenState(SDL_Window* window, bool* fullScreen) {
  X11Handles x;
  std::vector<Atom> states;
  // On failure *fullScreen keeps the caller's value.
  if (!GetX11Handles(window, &x) || !ReadStates(x, &states)) return false;
  *fullScreen = Lists(x, states, "_NET_WM_STATE_FULLSCREEN");
  return true;
}

bool IsX11WindowStateNotice(SDL_Window* window, const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x11 = event.syswm.msg->msg.x11.event;
  X11Handles x;
  // XEvent is a union: xproperty means something only once the type is known to be PropertyNotify.
  if (x11.type != PropertyNotify || !GetX11Handles(window, &x) || x11.xproperty.window != x.mWindow) return false;
  return x11.xproperty.atom == XInternAtom(x.mDisplay, "_NET_WM_STATE", False);
#else
  (void)window;
  (void)event;
  return false;
#endif
}

}  // namespace platform
