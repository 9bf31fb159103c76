#include "platform/window/WindowSdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/system/Clock.h"
#include "platform/window/x11/X11Desktop.h"
#include "platform/window/x11/X11WindowSize.h"
#include "platform/window/x11/X11WindowState.h"

namespace platform {

WindowSdl::~WindowSdl() {
  Close();
  if (mOwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowSdl::EnsureVideo() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // Closing the window is the window's business; SDL's quit event stays for
  // signals.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  mOwnsVideo = true;
  return true;
}

uint32_t WindowSdl::GetSdlWindowId() const { return mWindow != nullptr ? SDL_GetWindowID(mWindow) : 0; }

bool WindowSdl::Open(const WindowStyle& style) {
  if (!EnsureVideo()) {
    mError = SDL_GetError();
    return false;
  }
  if (mWakeEventType.load() == 0) {
    const uint32_t type = SDL_RegisterEvents(1);
    if (type != static_cast<uint32_t>(-1)) mWakeEventType = type;
  }
  // The manager's own full screen changes the window's state, and SDL tells
  // of that by no event of its own: its notice comes with the server's.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  const WindowStyle previous = mStyle;
  mStyle = style;
  if (mWindow == nullptr) {
    // Resizable whatever the style: a window manager's own full screen or a
    // tiling manager may then give the window any size, and the picture is
    // laid out for it as in full screen. A window of fixed size is kept at
    // that size by the manager, its picture in a corner of the screen.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (style.mFullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // With an OpenGL surface where the video driver has one, so the 3D path
    // can draw on the graphics card (platform/gl/GlSystem.h).
    mWindow = SDL_CreateWindow(style.mTitle.c_str(), style.mClientX, style.mClientY, style.mClientWidth,
                               style.mClientHeight, flags | SDL_WINDOW_OPENGL);
    if (mWindow == nullptr)
      mWindow = SDL_CreateWindow(style.mTitle.c_str(), style.mClientX, style.mClientY, style.mClientWidth,
                                 style.mClientHeight, flags);
    if (mWindow == nullptr) {
      mError = SDL_GetError();
      return false;
    }
    PlaceX11WindowByItsOwnCorner(mWindow);
    OfferX11Maximise(mWindow, style.mMaximizeBox);
    if (!mPresenter.Attach(mWindow)) {
      mError = mPresenter.GetError();
      SDL_DestroyWindow(mWindow);
      mWindow = nullptr;
      return false;
    }
    mTranslator = EventTranslator();
    mTranslator.SetSdlWindowId(SDL_GetWindowID(mWindow));
    mHidden = true;
    // Black until the first frame.
    MakeX11WindowBlackUntilDrawn(mWindow);
    mAreaLeftKnown = false;
    mManagerFullScreen = ManagerFullScreenWatch();
    NoteModeAsked();
  } else {
    // On screen, the change passes through sizes and places the window
    // manager chooses on its way: the window turns black at once and shows
    // no frame until it has the new size.
    const bool resizes = previous.mFullScreen != style.mFullScreen ||
                         (!style.mFullScreen && (previous.mClientWidth != style.mClientWidth ||
                                                 previous.mClientHeight != style.mClientHeight));
    // To a window: the pointer goes to where its picture pixel will be, as
    // the window is asked to shrink. Left where it was over the
    // desktop-covering window, it would be outside the smaller one, the
    // system's arrow showing, until the window manager has placed it. (Full
    // screen covers it anyway.)
    const bool movePointer = resizes && !mHidden && !style.mFullScreen && mTranslator.IsPointerInside();
    const int32_t pointerX = std::clamp(mTranslator.GetPointerX(), 0, std::max(style.mClientWidth - 1, 0));
    const int32_t pointerY = std::clamp(mTranslator.GetPointerY(), 0, std::max(style.mClientHeight - 1, 0));
    // Seen again on the way, the size and place the window leaves are the
    // old mode's still.
    mAreaLeftKnown = resizes && QueryX11WindowArea(mWindow, &mAreaLeft);
    if (resizes && !mHidden) HoldFramesUntilSettled();
    if (movePointer) {
      SDL_WarpMouseGlobal(style.mClientX + pointerX, style.mClientY + pointerY);
      // Leaving full screen, SDL puts the pointer back at the place it last
      // heard of, relative to the window once the manager has let it go:
      // that is made the pointer's place in the coming window, not its
      // full-screen place, which would stand outside it. The motion itself
      // is not the player's.
      if (TellSdlX11Pointer(mWindow, pointerX, pointerY)) {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
      }
    }
    SDL_SetWindowTitle(mWindow, style.mTitle.c_str());
    if (previous.mMaximizeBox != style.mMaximizeBox) OfferX11Maximise(mWindow, style.mMaximizeBox);
    NoteModeAsked();
    SDL_SetWindowFullscreen(mWindow, style.mFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // SDL waits a moment for the manager, which may not have answered: its
    // put-back then stood relative to the full-screen window.
    if (movePointer) SDL_WarpMouseGlobal(style.mClientX + pointerX, style.mClientY + pointerY);
    if (!style.mFullScreen) {
      // Moved and sized in one request, by its own corner. SDL's size is
      // asked after it, the same: SDL keeps its own count of the size.
      if (!MoveAndSizeX11Window(mWindow, style.mClientX, style.mClientY, style.mClientWidth, style.mClientHeight))
        SDL_SetWindowPosition(mWindow, style.mClientX, style.mClientY);
      SDL_SetWindowSize(mWindow, style.mClientWidth, style.mClientHeight);
    }
    // Where the manager placed the window elsewhere on its way, the place
    // is taken again.
    if (movePointer) SDL_WarpMouseGlobal(style.mClientX + pointerX, style.mClientY + pointerY);
  }
  // Not shown yet, SDL asks for full screen only once the window is on the
  // screen, where the manager first shows it framed at its own size.
  if (style.mFullScreen && mHidden) AskX11FullScreenAtFirstShow(mWindow);
  if (!style.mFullScreen) {
    mNormalX = style.mClientX - mExtents.mLeft;
    mNormalY = style.mClientY - mExtents.mTop;
  }
  mPlaceUnsure = !style.mFullScreen && !mExtentsKnown;
  mPlaceUnsureUntil = 0;
  mTellPlace = !style.mFullScreen;
  const Uint32 flags = SDL_GetWindowFlags(mWindow);
  mTranslator.SetActive((flags & SDL_WINDOW_INPUT_FOCUS) != 0);
  mTranslator.SetMinimized((flags & SDL_WINDOW_MINIMIZED) != 0);
  mTranslator.SetFullScreen(style.mFullScreen);
  mTranslator.SetPointerInside(SDL_GetMouseFocus() == mWindow);
  int x = style.mClientX, y = style.mClientY;
  // SDL hears of a move it did not make only from the server's notice.
  if (style.mFullScreen) SDL_GetWindowPosition(mWindow, &x, &y);
  mTranslator.SetWindowOrigin(x, y);
  if (style.mVisible) Show(SW_SHOW);
  if (style.mFullScreen) CoverX11ScreenWithoutManager(mWindow);
  TakeTheRealSize();
  UpdateMapping();
  return true;
}

namespace {

// How long frames wait for a window manager to give the window its new
// size; after that they go laid out for whatever size the window has.
constexpr uint32_t kSettleMs = 1000;

// How long a shown window placed by an unknown frame waits for the manager
// to frame it.
constexpr uint32_t kPlaceUnsureMs = 5000;

}  // namespace

void WindowSdl::HoldFramesUntilSettled() {
  // Elsewhere the window has its size as soon as it is asked for.
  if (!ClearX11Window(mWindow)) return;
  mPresenter.SetHeld(true);
  mSettleUntil = TickMs() + kSettleMs;
}

bool WindowSdl::HasTargetSize() const {
  int32_t width = 0, height = 0;
  if (!QueryX11WindowSize(mWindow, &width, &height)) return true;
  if (!mStyle.mFullScreen) return width == mStyle.mClientWidth && height == mStyle.mClientHeight;
  int32_t desktopWidth = 0, desktopHeight = 0;
  GetDesktopSize(&desktopWidth, &desktopHeight);
  return width == desktopWidth && height == desktopHeight;
}

void WindowSdl::ReleaseFramesWhenSettled(std::vector<Message>* out) {
  if (!mPresenter.IsHeld()) return;
  if (!HasTargetSize() && static_cast<int32_t>(mSettleUntil - TickMs()) > 0) return;
  mPresenter.SetHeld(false);
  TakeTheRealSize();
  UpdateMapping();
  // The program shows its frame again at once, laid out for the new size.
  out->push_back(MakeMessage(WM_PAINT, 0, 0));
  if (mPointerTargetSet) WarpToPointerTarget();
}

void WindowSdl::TakeTheRealSize() { AdoptX11WindowSize(mWindow); }

void WindowSdl::GetClientSize(int32_t* width, int32_t* height) const {
  *width = 0;
  *height = 0;
  if (mWindow == nullptr) return;
  if (QueryX11WindowSize(mWindow, width, height)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(mWindow, &w, &h);
  *width = w;
  *height = h;
}

void WindowSdl::UpdateMapping() {
  int w = 0, h = 0;
  SDL_GetWindowSize(mWindow, &w, &h);
  // In either mode the program draws at the client size; a window of another
  // size (full screen on the desktop, or resized) shows that picture
  // letterboxed, and the pointer maps back through the same letterbox.
  mTranslator.SetClientMapping(w, h, mStyle.mClientWidth, mStyle.mClientHeight);
}

void WindowSdl::Close() {
  if (mWindow == nullptr) return;
  if (mCaptured) SDL_CaptureMouse(SDL_FALSE);
  mCaptured = false;
  mPresenter.Close();
  SDL_DestroyWindow(mWindow);
  mWindow = nullptr;
}

void WindowSdl::SetTitle(const std::string& utf8Title) {
  mStyle.mTitle = utf8Title;
  if (mWindow != nullptr) SDL_SetWindowTitle(mWindow, utf8Title.c_str());
}

void WindowSdl::Show(ShowCommand command) {
  if (mWindow == nullptr) return;
  const Uint32 flags = SDL_GetWindowFlags(mWindow);
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(mWindow);
      mHidden = true;
      return;
    case SW_SHOWNOACTIVATE:
      SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
      SDL_ShowWindow(mWindow);
      SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
      break;
    case SW_SHOW: SDL_ShowWindow(mWindow); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      SDL_ShowWindow(mWindow);
      // Also as a maximise takes the window to full screen: SDL forgets the
      // maximise at once, and so asks the manager to drop it when the window
      // leaves full screen (remembered, SDL would ask it back then).
      if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) SDL_RestoreWindow(mWindow);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      SDL_ShowWindow(mWindow);
      SDL_MinimizeWindow(mWindow);
      break;
    case SW_SHOWMAXIMIZED:
      SDL_ShowWindow(mWindow);
      // A full-screen window is as large as it gets: maximising only brings
      // it back from the task bar.
      if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) SDL_RestoreWindow(mWindow);
      else SDL_MaximizeWindow(mWindow);
      break;
  }
  mHidden = false;
}

void WindowSdl::Raise() {
  if (mWindow != nullptr) SDL_RaiseWindow(mWindow);
}

bool WindowSdl::IsMaximized() const {
  if (mTranslator.IsMaximized() || (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MAXIMIZED) != 0) return true;
  // The manager's state as it is now: a window maximised one way only (by
  // the player, or on its way to both) is at neither its own size nor its
  // own place.
  return !mStyle.mFullScreen && IsX11WindowMaximized(mWindow);
}

WindowPlacement WindowSdl::GetPlacement() const {
  WindowPlacement p;
  p.mNormalX = mNormalX;
  p.mNormalY = mNormalY;
  if (mWindow == nullptr) return p;
  const Uint32 flags = SDL_GetWindowFlags(mWindow);
  if (mTranslator.IsMinimized() || (flags & SDL_WINDOW_MINIMIZED) != 0) p.mShowCmd = SW_SHOWMINIMIZED;
  else if (mHidden) p.mShowCmd = SW_HIDE;
  else if (IsMaximized()) p.mShowCmd = SW_SHOWMAXIMIZED;
  else p.mShowCmd = SW_SHOWNORMAL;
  return p;
}

FrameExtents WindowSdl::GetFrameExtents() const {
  if (mWindow != nullptr && !mStyle.mFullScreen) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // Known only once the window manager framed the window; the last known
    // frame stands in before that.
    if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0) {
      const FrameExtents seen{left, top, right, bottom};
      // A maximised window's frame is the manager's slimmer one (no side
      // borders): the window it gives back later has the usual frame. A
      // manager may put the slimmer frame on and tell the window of it, at
      // its own size, before it tells of the maximise (fluxbox): a frame
      // learnt last that turns out to be the maximised one gives way to the
      // one before it.
      if (!IsMaximized()) AdoptFrame(seen);
      else if (mExtentsKnown && seen == mExtents) mExtents = mExtentsBefore;
    }
  }
  // Before any window was framed (none yet, or full screen from the start)
  // the manager tells the frame a new window would get, once.
  if (!mExtentsKnown && !mExtentsAsked && EnsureVideo()) {
    mExtentsAsked = true;
    X11FrameSize frame;
    if (QueryX11NewWindowFrame(&frame)) AdoptFrame(FrameExtents{frame.mLeft, frame.mTop, frame.mRight, frame.mBottom});
  }
  return mExtents;
}

void WindowSdl::AdoptFrame(const FrameExtents& frame) const {
  if (mExtentsKnown && frame == mExtents) return;
  mExtentsBefore = mExtentsKnown ? mExtents : frame;
  mExtents = frame;
  mExtentsKnown = true;
}

ScreenRect WindowSdl::GetWorkArea() const {
  if (!EnsureVideo()) return {};
  const int display = mWindow != nullptr ? SDL_GetWindowDisplayIndex(mWindow) : 0;
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0) return {};
  return ScreenRect{r.x, r.y, r.w, r.h};
}

void WindowSdl::GetDesktopSize(int32_t* width, int32_t* height) const {
  *width = 0;
  *height = 0;
  if (!EnsureVideo()) return;
  const int display = mWindow != nullptr ? SDL_GetWindowDisplayIndex(mWindow) : 0;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return;
  *width = mode.w;
  *height = mode.h;
}

bool WindowSdl::GetPointer(int32_t* x, int32_t* y) const {
  *x = mTranslator.GetPointerX();
  *y = mTranslator.GetPointerY();
  return mWindow != nullptr && mTranslator.IsPointerInside();
}

namespace {

// How long a pointer put over a client pixel follows the window while the
// window manager places it after a change of style.
constexpr uint32_t kPointerSettleMs = 1500;

}  // namespace

void WindowSdl::SetPointer(int32_t x, int32_t y) {
  if (mWindow == nullptr) return;
  mPointerTargetSet = true;
  mPointerTargetX = x;
  mPointerTargetY = y;
  const uint32_t now = TickMs();
  mPointerTargetUntil = now + kPointerSettleMs;
  mPointerTargetEnd = now + kPointerFollowMostMs;
  WarpToPointerTarget();
}

void WindowSdl::WarpToPointerTarget() {
  // Mapped through the size the window has now, not the one SDL last heard.
  TakeTheRealSize();
  UpdateMapping();
  X11WindowArea area;
  if (!HasTargetSize() && QueryX11WindowArea(mWindow, &area) && IsOnItsWay(area)) {
    // On the way to a window the pointer waits where its pixel will be, a
    // spot the larger window covers too: mapped through a size the window
    // has only in passing, it would stand outside the coming window, the
    // system's arrow showing. On the way to full screen it stays over the
    // growing window.
    if (!mStyle.mFullScreen)
      SDL_WarpMouseGlobal(mStyle.mClientX + mPointerTargetX, mStyle.mClientY + mPointerTargetY);
    return;
  }
  // The asked-for size, or one the manager keeps the window at (a tiling
  // manager's tile): the pixel as the window shows it.
  int32_t x = 0, y = 0;
  mTranslator.MapToWindow(mPointerTargetX, mPointerTargetY, &x, &y);
  SDL_WarpMouseInWindow(mWindow, x, y);
}

bool WindowSdl::IsOnItsWay(const X11WindowArea& now) const {
  // A size of neither mode is the manager's choice for good.
  if (!mAreaLeftKnown || now.mWidth != mAreaLeft.mWidth || now.mHeight != mAreaLeft.mHeight) return false;
  // The old size elsewhere: framed on the way (openbox, fluxbox).
  if (now.mX != mAreaLeft.mX || now.mY != mAreaLeft.mY) return true;
  // Where it was: the manager has not answered yet, or it has (its state
  // says the new mode) and keeps the window as it was, which is taken once
  // the frames stop waiting for the new size.
  bool fullScreen = false;
  return mPresenter.IsHeld() || !QueryX11FullScreenState(mWindow, &fullScreen) || fullScreen != mStyle.mFullScreen;
}

void WindowSdl::FollowStillPointer(std::vector<Message>* out) {
  int32_t x = 0, y = 0;
  if (!QueryX11Pointer(mWindow, &x, &y)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(mWindow, &w, &h);
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  // Compared with what the program was told, not with SDL's place, which
  // stays as it was: a move back to where SDL last heard of the pointer
  // would look like no change, and the program keep the place of the move
  // away.
  int32_t clientX = 0, clientY = 0;
  mTranslator.MapToClient(x, y, &clientX, &clientY);
  if (mTranslator.IsPointerInside() && mTranslator.GetPointerX() == clientX && mTranslator.GetPointerY() == clientY)
    return;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(mWindow);
  motion.motion.x = x;
  motion.motion.y = y;
  mTranslator.Translate(motion, TickMs(), out);
  int sdlX = 0, sdlY = 0;
  SDL_GetMouseState(&sdlX, &sdlY);
  mSdlPointerStale = SDL_GetMouseFocus() != mWindow || sdlX != x || sdlY != y;
}

void WindowSdl::SetCapture(bool on) {
  if (on == mCaptured || mWindow == nullptr) return;
  mCaptured = on;
  // Drivers without a pointer of their own cannot capture; the flag stands.
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void WindowSdl::SetClipboardText(const std::string& utf8Text) {
  if (EnsureVideo()) SDL_SetClipboardText(utf8Text.c_str());
}

std::string WindowSdl::GetClipboardText() const {
  if (!EnsureVideo() || SDL_HasClipboardText() == SDL_FALSE) return {};
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string out(text);
  SDL_free(text);
  return out;
}

void WindowSdl::SetScreenSaverAllowed(bool allowed) {
  if (!EnsureVideo()) return;
  if (allowed) SDL_EnableScreenSaver();
  else SDL_DisableScreenSaver();
}

void WindowSdl::NoteModeAsked() {
  // Off X nothing is listed.
  bool listed = false;
  QueryX11FullScreenState(mWindow, &listed);
  mManagerFullScreen.Asked(mStyle.mFullScreen, listed, TickMs());
}

void WindowSdl::FollowManagersState(std::vector<Message>* out) {
  bool listed = false;
  if (!QueryX11FullScreenState(mWindow, &listed)) return;
  const std::optional<bool> own = mManagerFullScreen.StateChanged(listed, TickMs());
  if (own) out->push_back(MakeMessage(WM_MANAGER_FULLSCREEN, *own ? 1 : 0, 0));
}

bool WindowSdl::StandsAtAPlaceOfItsOwn() const {
  // Held full screen by the manager, the window covers the screen from its
  // corner; it comes back where the player had it. (The state the window
  // lists does not tell: where no manager keeps it, it says full screen
  // from the first start on.)
  X11WindowArea area;
  if (!QueryX11WindowArea(mWindow, &area)) return true;
  int32_t width = 0, height = 0;
  GetDesktopSize(&width, &height);
  if (area == X11WindowArea{0, 0, width, height}) return false;
  // A notice of a place the window does not have: fluxbox tells one on its
  // way to full screen, its border taken away, before the window goes
  // there. A later notice tells the place the window has.
  return area.mX == mTranslator.GetWindowX() && area.mY == mTranslator.GetWindowY();
}

void WindowSdl::RememberNormalPosition() {
  const Uint32 flags = SDL_GetWindowFlags(mWindow);
  if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0 || mStyle.mFullScreen) {
    return;
  }
  if (!StandsAtAPlaceOfItsOwn()) return;
  // Until its frame is known the window stands where it was placed.
  FitPlaceToLearntFrame();
  if (mPlaceUnsure) return;
  const FrameExtents frame = GetFrameExtents();
  mNormalX = mTranslator.GetWindowX() - frame.mLeft;
  mNormalY = mTranslator.GetWindowY() - frame.mTop;
}

void WindowSdl::FitPlaceToLearntFrame() {
  if (!mPlaceUnsure || mHidden || mStyle.mFullScreen) return;
  const uint32_t now = TickMs();
  if (mPlaceUnsureUntil == 0) mPlaceUnsureUntil = now + kPlaceUnsureMs;
  // Before it has its size the window may still be the full-screen one,
  // framed by nothing.
  X11FrameSize frame;
  if (!HasTargetSize() || !QueryX11WindowFrame(mWindow, &frame)) {
    // Never framed (a manager that keeps no frame): placed as it is.
    if (static_cast<int32_t>(mPlaceUnsureUntil - now) <= 0) mPlaceUnsure = false;
    return;
  }
  mPlaceUnsure = false;
  AdoptFrame(FrameExtents{frame.mLeft, frame.mTop, frame.mRight, frame.mBottom});
  int32_t frameX = mNormalX, frameY = mNormalY;
  if (mStyle.mPlaceFrame) mStyle.mPlaceFrame(mExtents, &frameX, &frameY);
  if (frameX + frame.mLeft == mStyle.mClientX && frameY + frame.mTop == mStyle.mClientY) return;
  mNormalX = frameX;
  mNormalY = frameY;
  mStyle.mClientX = frameX + frame.mLeft;
  mStyle.mClientY = frameY + frame.mTop;
  MoveX11Window(mWindow, mStyle.mClientX, mStyle.mClientY);
}

bool WindowSdl::IsQuitPending() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  SDL_PumpEvents();
  SDL_Event events[64];
  if (SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < count; ++i) {
    if (events[i].window.event == SDL_WINDOWEVENT_CLOSE && mWindow != nullptr &&
        events[i].window.windowID == SDL_GetWindowID(mWindow)) {
      return true;
    }
  }
  return false;
}

void WindowSdl::CollectEvents(std::vector<Message>* out) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (mWakeEventType.load() != 0 && event.type == mWakeEventType.load()) {
      mWakeEventQueued = false;
      continue;
    }
    if (event.type == SDL_SYSWMEVENT) {
      if (mWindow != nullptr && IsX11WindowStateNotice(mWindow, event)) FollowManagersState(out);
      continue;
    }
    if (event.type == SDL_MOUSEMOTION) mSdlPointerStale = false;
    if (mSdlPointerStale && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)) {
      int32_t x = 0, y = 0;
      if (QueryX11Pointer(mWindow, &x, &y)) {
        event.button.x = x;
        event.button.y = y;
      }
    }
    const size_t before = out->size();
    mTranslator.Translate(event, TickMs(), out);

    if (mWindow == nullptr) {
      // Only the program's quit request outlives the window.
      for (size_t i = before; i < out->size();) {
        if ((*out)[i].mWindow == kMainWindowId) out->erase(out->begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
      }
      continue;
    }
    if (event.type == SDL_WINDOWEVENT) {
      const uint8_t what = event.window.event;
      if (what == SDL_WINDOWEVENT_MOVED) RememberNormalPosition();
      // The maximised window's frame shows which frame learnt was not the
      // window's own.
      if (what == SDL_WINDOWEVENT_MAXIMIZED) GetFrameExtents();
      if (what == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateMapping();
      if (what == SDL_WINDOWEVENT_SHOWN) mHidden = false;
      if (what == SDL_WINDOWEVENT_HIDDEN) mHidden = true;
      // Places on the way to the new size are not the window's: the pointer
      // follows once it has it.
      if ((what == SDL_WINDOWEVENT_MOVED || what == SDL_WINDOWEVENT_SIZE_CHANGED) && !mPresenter.IsHeld()) {
        if (mPointerTargetSet && static_cast<int32_t>(mPointerTargetUntil - TickMs()) > 0) WarpToPointerTarget();
        else mPointerTargetSet = false;
        FollowStillPointer(out);
      }
    }
  }
  if (mWindow == nullptr) return;
  FitPlaceToLearntFrame();
  // Without a window manager nothing tells of a place that never changed.
  if (mTellPlace && !mHidden && !mStyle.mFullScreen) {
    mTellPlace = false;
    out->push_back(MakeMessage(WM_MOVE, 0, MakePointLParam(mTranslator.GetWindowX(), mTranslator.GetWindowY())));
  }
  ReleaseFramesWhenSettled(out);
  if (!mPointerTargetSet) return;
  const uint32_t now = TickMs();
  if (static_cast<int32_t>(mPointerTargetUntil - now) <= 0) {
    // Over: later moves and sizes leave the pointer alone, and nothing more
    // is asked of the server.
    mPointerTargetSet = false;
    return;
  }
  // However late the window manager gives the window its new size, the
  // pointer follows the window for a moment after; a window that never gets
  // it (a tiling manager, a maximised window, another client's size) is
  // followed only until the end set at the switch.
  if (!HasTargetSize()) {
    const uint32_t renewed = now + kPointerSettleMs;
    mPointerTargetUntil = static_cast<int32_t>(renewed - mPointerTargetEnd) < 0 ? renewed : mPointerTargetEnd;
    return;
  }
  // A place the manager gives without a move SDL reports (back where SDL
  // last had the window) leaves the pointer outside: it is put back.
  int32_t x = 0, y = 0, width = 0, height = 0;
  if (QueryX11Pointer(mWindow, &x, &y) && QueryX11WindowSize(mWindow, &width, &height) &&
      (x < 0 || y < 0 || x >= width || y >= height))
    WarpToPointerTarget();
}

bool WindowSdl::WaitForEvents(uint32_t timeoutMs) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || mWindow == nullptr) return false;
  // Only these drivers block on their connection; elsewhere SDL's wait polls
  // every millisecond, which is worse than the window's own wait.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) return false;
  if (mWakeEventType.load() == 0) return false;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
  return true;
}

void WindowSdl::WakeEvents() {
  const uint32_t type = mWakeEventType.load();
  if (type == 0 || mWakeEventQueued.exchange(true)) return;
  SDL_Event event{};
  event.type = type;
  if (SDL_PushEvent(&event) <= 0) mWakeEventQueued = false;
}

}  // namespace platform
