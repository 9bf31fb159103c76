#pragma once

// The window manager's state of our window on an X server (_NET_WM_STATE):
// maximised, full screen. Kept apart because the X headers define names (None,
// Success, Window) that other sources must not see.

struct SDL_Window;
union SDL_Event;

namespace platform {

// Whether the window manager holds the window maximised, either way: some
// managers maximise one way, then the other, and the window stands at
// neither its own size nor its own place in between. False where the window
// is not on X.
bool IsX11WindowMaximized(SDL_Window* window);

// Whether the window manager has the window full screen, as its state on
// the window says (_NET_WM_STATE). False where the window is not on X or
// the server does not answer.
bool QueryX11FullScreenState(SDL_Window* window, bool* fullScreen);

// Whether the event is the X server's notice that the window's state
// (_NET_WM_STATE) changed; seen only while SDL passes the X server's events
// on (SDL_SYSWMEVENT enabled).
bool IsX11WindowStateNotice(SDL_Window* window, const SDL_Event& event);

}  // namespace platform
