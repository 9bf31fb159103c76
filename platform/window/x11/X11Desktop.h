#pragma once

// What the window manager says about the desktop and our window's looks on
// an X server, asked through the manager's own properties. Kept apart
// because the X headers define names (None, Success, Window) that other
// sources must not see.

#include <cstdint>

struct SDL_Window;

namespace platform {

struct X11FrameSize {
  int32_t mLeft = 0;
  int32_t mTop = 0;
  int32_t mRight = 0;
  int32_t mBottom = 0;
};

// The frame the running window manager puts around a new ordinary window,
// asked before any window is shown (a request for the frame's extents on a
// window that is never mapped). Zero where no manager runs. False where
// SDL's video is not on X, the server does not answer, or the manager does
// not tell within a quarter of a second (fluxbox lists the request and never
// answers it; the frame is then learnt from the framed window).
bool QueryX11NewWindowFrame(X11FrameSize* frame);

// The frame the manager put around this window: the extents it names on the
// window, or where it names none, what the window it put ours into adds
// around it. False while the window is not framed, or not on X.
bool QueryX11WindowFrame(SDL_Window* window, X11FrameSize* frame);

// The window shows black wherever it has nothing drawn, and a change of its
// size throws its old content away instead of keeping it in a corner: what
// the server shows before the program's first picture at a new size is
// black. False where the window is not on X.
bool MakeX11WindowBlackUntilDrawn(SDL_Window* window);

// Paints the whole window black at once, on the server: what it showed is
// gone before the window manager moves or sizes it.
bool ClearX11Window(SDL_Window* window);

// A window not shown yet asks to be shown full screen from its first
// appearance: the window manager then never shows it framed at its own
// size first. False where the window is not on X.
bool AskX11FullScreenAtFirstShow(SDL_Window* window);

// The window is placed by its own top-left corner (StaticGravity): the
// window manager keeps the client where it was asked to stand and puts the
// frame around it, at the window's first appearance, when it lets the window
// out of full screen and on every later move. Otherwise the manager puts its
// frame's corner there, and the window stands the frame's width and title
// height off. Before the window is first shown. False where the window is not
// on X.
bool PlaceX11WindowByItsOwnCorner(SDL_Window* window);

// Moves the window's own top-left corner to (x, y) on the screen, as the
// manager reads the request of a window placed by its own corner. SDL asks
// for the place less the frame it has heard of, the frame's corner: such a
// window, once framed, would stand that frame's width and title height up
// and left of the place. False where the window is not on X.
bool MoveX11Window(SDL_Window* window, int32_t x, int32_t y);

// The same move and a new size in one request. A manager letting the window
// out of full screen refuses a move that would put the window, still at the
// screen's size, partly off the screen (icewm, metacity), and the window then
// stays in the screen's corner; asked for both at once, it takes both.
bool MoveAndSizeX11Window(SDL_Window* window, int32_t x, int32_t y, int32_t width, int32_t height);

// Whether the window manager offers to maximise the window (its title
// button and its menu), as Motif's hints tell managers that read them; the
// window keeps its frame, title, menu, minimise and close either way. A
// manager that does not read them offers it whatever this says, and may
// maximise any window. False where the window is not on X.
bool OfferX11Maximise(SDL_Window* window, bool offered);

}  // namespace platform
