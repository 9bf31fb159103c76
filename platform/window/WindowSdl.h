#pragma once

// The main window on SDL2: one SDL window for the whole run. A mode change
// gives the open window its new style (full-screen desktop or a window of
// the client size) instead of making another, and the presenter keeps
// drawing into it. Works with any video driver, the dummy one included.
// On an X server the window is black wherever nothing is drawn; a change
// of style on screen turns it black at once and holds the frames back until
// the window has its new size, so the window does not show the old picture
// carried to places it has on the way. Whenever frames go, each is laid
// out for the size the window has as it goes (PresenterSdl), however late
// the window manager answers.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/EventTranslation.h"
#include "platform/window/ManagerFullScreenWatch.h"
#include "platform/window/PresenterSdl.h"
#include "platform/window/Window.h"
#include "platform/window/x11/X11WindowSize.h"

struct SDL_Window;

namespace platform {

class WindowSdl : public Window {
 public:
  WindowSdl() = default;
  ~WindowSdl() override;

  bool Open(const WindowStyle& style) override;
  void Close() override;
  bool IsOpen() const override { return mWindow != nullptr; }
  void SetTitle(const std::string& utf8Title) override;
  void Show(ShowCommand command) override;
  void Raise() override;
  WindowPlacement GetPlacement() const override;
  FrameExtents GetFrameExtents() const override;
  ScreenRect GetWorkArea() const override;
  void GetDesktopSize(int32_t* width, int32_t* height) const override;
  void GetClientSize(int32_t* width, int32_t* height) const override;
  bool IsActive() const override { return mTranslator.IsActive(); }
  bool GetPointer(int32_t* x, int32_t* y) const override;
  void SetPointer(int32_t x, int32_t y) override;
  void SetCapture(bool on) override;
  bool HasCapture() const override { return mCaptured; }
  void SetClipboardText(const std::string& utf8Text) override;
  std::string GetClipboardText() const override;
  PresenterSdl* GetPresenter() override { return mWindow != nullptr ? &mPresenter : nullptr; }
  void SetScreenSaverAllowed(bool allowed) override;
  bool IsQuitPending() override;
  bool FramesHeld() const override { return mPresenter.IsHeld(); }

  // The longest a pointer put over a client pixel (SetPointer) follows the
  // window, whatever the window manager does with it: after that, no move or
  // size of the window moves the pointer.
  static constexpr uint32_t kPointerFollowMostMs = 5000;

  SDL_Window* GetSdlWindow() const { return mWindow; }
  uint32_t GetSdlWindowId() const;

 protected:
  void CollectEvents(std::vector<Message>* out) override;
  bool WaitForEvents(uint32_t timeoutMs) override;
  void WakeEvents() override;

 private:
  bool EnsureVideo() const;
  void UpdateMapping();
  // Tells SDL the size the window really has where SDL holds another (an
  // ungranted full-screen request), so that its renderer, its window surface
  // and the pointer's mapping lay the picture out for the real window.
  void TakeTheRealSize();
  void RememberNormalPosition();
  // Whether the window stands where it was last told to be, not as the
  // manager's own full screen holds it (covering the screen): only such a
  // place is the player's.
  bool StandsAtAPlaceOfItsOwn() const;
  // The window asks the manager for its style's mode (full screen or not).
  void NoteModeAsked();
  // The manager's state on the window changed: a switch of its own goes to
  // the program (WM_MANAGER_FULLSCREEN).
  void FollowManagersState(std::vector<Message>* out);
  // Maximised by the window manager, by what SDL heard or the manager's
  // state now.
  bool IsMaximized() const;
  // The frame the manager puts around the window as a window of its own.
  void AdoptFrame(const FrameExtents& frame) const;
  // A window placed by a frame the manager never told (taken as none): once
  // the manager has framed it, the frame is read from the window and the
  // window moved so that its frame stands where it was placed.
  void FitPlaceToLearntFrame();
  // The window moved or changed its size under a pointer that stood still:
  // no motion tells SDL, whose position is then the old one relative to the
  // window. The server's position goes to the program as a move.
  void FollowStillPointer(std::vector<Message>* out);
  void WarpToPointerTarget();
  // Whether the window, at this size and place, is still on its way out of
  // the mode it left (the manager has not answered yet, or shows it in
  // passing), not at a size the manager gives it for good.
  bool IsOnItsWay(const X11WindowArea& now) const;
  // Frames wait while the window changes its size on screen
  // (PresenterSdl::SetHeld), until it has the size of its style or the
  // window manager took too long.
  void HoldFramesUntilSettled();
  bool HasTargetSize() const;
  void ReleaseFramesWhenSettled(std::vector<Message>* out);

  SDL_Window* mWindow = nullptr;
  PresenterSdl mPresenter;
  EventTranslator mTranslator;
  ManagerFullScreenWatch mManagerFullScreen;
  WindowStyle mStyle;
  bool mCaptured = false;
  bool mHidden = true;
  mutable bool mOwnsVideo = false;
  mutable FrameExtents mExtents;
  // The frame known before mExtents, kept while mExtents may yet turn out
  // to be the maximised window's.
  mutable FrameExtents mExtentsBefore;
  mutable bool mExtentsKnown = false;
  mutable bool mExtentsAsked = false;
  int32_t mNormalX = 0;
  int32_t mNormalY = 0;
  // The window was placed by a frame not known then (FitPlaceToLearntFrame);
  // the frame is looked for until this tick (0: not yet shown).
  bool mPlaceUnsure = false;
  uint32_t mPlaceUnsureUntil = 0;
  // A window that stands where it was asked moves nowhere after: the program
  // hears of its place once it shows, as of a move.
  bool mTellPlace = false;
  // SDL's pointer position is stale (FollowStillPointer) until its next
  // motion: a button takes the server's position.
  bool mSdlPointerStale = false;
  // A pointer put over a client pixel stays there while the window manager
  // places the window, until this tick.
  bool mPointerTargetSet = false;
  int32_t mPointerTargetX = 0;
  int32_t mPointerTargetY = 0;
  uint32_t mPointerTargetUntil = 0;
  uint32_t mPointerTargetEnd = 0;
  // Where the window stood when its mode changed, and at what size.
  bool mAreaLeftKnown = false;
  X11WindowArea mAreaLeft;
  uint32_t mSettleUntil = 0;
  // The event that ends a wait for SDL's events; one at a time in the queue.
  std::atomic<uint32_t> mWakeEventType{0};
  std::atomic<bool> mWakeEventQueued{false};
};

}  // namespace platform
