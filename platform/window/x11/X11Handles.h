#pragma once

// The X display and window under an SDL window, for the sources that talk to
// the X server beside SDL. Only those include this: it brings in the X
// headers, whose names (None, Success, Window) others must not see.

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

struct X11Handles {
  Display* mDisplay = nullptr;
  ::Window mWindow = 0;
};

// False where the window is not on X (another video driver).
inline bool GetX11Handles(SDL_Window* window, X11Handles* out) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  out->mDisplay = info.info.x11.display;
  out->mWindow = info.info.x11.window;
  return out->mDisplay != nullptr && out->mWindow != 0;
#else
  (void)window;
  (void)out;
  return false;
#endif
}

}  // namespace platform
