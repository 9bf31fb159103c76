#pragma once

// The size an SDL window really has on an X server, and SDL told of it.
// SDL records the size it asked for: a full-screen request that nobody
// grants (no window manager runs) leaves the window as it was while SDL
// reports the desktop's size, and everything laid out by SDL's figure (the
// renderer's output, the window surface, the pointer's mapping) is then
// zoomed and cut off. Kept apart because the X headers define names (None,
// Success, Window) that other sources must not see.

#include <cstdint>

struct SDL_Window;

namespace platform {

// The window's size as the X server has it; false where the window is not
// on X (another video driver) or the server does not answer.
bool QueryX11WindowSize(SDL_Window* window, int32_t* width, int32_t* height);

// Sends the window the notice of its configuration that the server sends
// after a change, with this size at its present place, and waits until the
// server has passed it on: SDL's next look at its events takes the size
// (after a passing one a pixel wider, which SDL needs to see a change).
bool NoticeX11WindowSize(SDL_Window* window, int32_t width, int32_t height);

// Where SDL holds another size than the window has (a request not granted
// yet or not at all, a manager's answer not read yet), SDL is told the real
// one: its renderer, window surface and size events then follow the window.
// False where the window is not on X.
bool AdoptX11WindowSize(SDL_Window* window);

// Where no window manager runs, nothing answers a full-screen request: the
// window is moved and sized to cover its screen itself. False (nothing
// done) where a window manager runs or the window is not on X.
bool CoverX11ScreenWithoutManager(SDL_Window* window);

// The window's client area as the X server has it now: its top-left
// corner on the screen and its size.
struct X11WindowArea {
  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  bool operator==(const X11WindowArea&) const = default;
};
// False where the window is not on X or the server does not answer.
bool QueryX11WindowArea(SDL_Window* window, X11WindowArea* area);

// Where the pointer is, relative to the window's top-left corner, as the X
// server has it now; false off X or while the pointer is on another screen.
bool QueryX11Pointer(SDL_Window* window, int32_t* x, int32_t* y);

// Tells SDL, as a motion of the pointer would, that the pointer stands at
// (x, y) of the window, without moving it; SDL takes it at its next look
// at its events. False where the window is not on X.
bool TellSdlX11Pointer(SDL_Window* window, int32_t x, int32_t y);

}  // namespace platform
