#pragma once

// The program's main window and the messages it receives.
//
// Input, activation, sizing and closing arrive as message records
// (platform/window/Messages.h) with the numbers and parameter layouts the program
// was written for. Each PumpMessages hands every pending message, one at a
// time, to the installed WindowProcedure, which decides what to handle at
// once and what to queue. A procedure that does not handle a message passes
// it to DefaultHandling, the platform's own reaction (Alt+F4 closes).
//
// WindowSdl (platform/window/WindowSdl.h) is the real window; WindowHeadless
// (platform/window/WindowHeadless.h) has no screen and records what it is asked,
// for tests. Main thread only, except PostMessage.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/Messages.h"

namespace platform {

class Presenter;
struct FrameExtents;

// Receives the window's messages.
class WindowProcedure {
 public:
  virtual ~WindowProcedure() = default;
  virtual int64_t HandleWindowMessage(const Message& message) = 0;
};

struct ScreenRect {
  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  bool operator==(const ScreenRect&) const = default;
};

// How the window looks. Windowed: the client area (where the program draws)
// of the given size with its top-left corner at the given screen point.
// Full screen: covers the whole desktop and shows the picture of the client
// size scaled into it with bars, the pointer mapped to match; the position
// is ignored. A window the window manager gives another size (its own full
// screen, a tiling manager) shows the picture the same way.
struct WindowStyle {
  std::string mTitle;  // UTF-8
  bool mFullScreen = false;
  // The SDL window can always be given another size by the window manager
  // (its full screen, tiling); this asks only for the maximise box, which
  // some managers offer whatever the window says.
  bool mMaximizeBox = false;
  int32_t mClientX = 0;
  int32_t mClientY = 0;
  int32_t mClientWidth = 640;
  int32_t mClientHeight = 480;
  bool mVisible = false;
  // Where the frame's top-left corner goes around a frame of the given size.
  // A window whose frame turns out other than the one its client point was
  // worked out by (a manager that tells the frame only once it has framed
  // the window) is placed by it again. Unset, the client point stands.
  std::function<void(const FrameExtents& frame, int32_t* x, int32_t* y)> mPlaceFrame;
};

// The frame the window manager draws around the client area; before a window
// was framed, the frame the manager says a new window gets. Zero where no
// manager draws one or the platform does not tell.
struct FrameExtents {
  int32_t mLeft = 0;
  int32_t mTop = 0;
  int32_t mRight = 0;
  int32_t mBottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

struct WindowPlacement {
  ShowCommand mShowCmd = SW_HIDE;
  // Outer top-left corner while the window is neither minimised, maximised
  // nor full screen.
  int32_t mNormalX = 0;
  int32_t mNormalY = 0;
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window() = default;

  // Not owned; null drops every message.
  void SetProcedure(WindowProcedure* procedure) { mProcedure = procedure; }
  WindowId GetId() const { return kMainWindowId; }

  // Creates the window, or gives the open window the new style. False with
  // GetError when there is no display.
  virtual bool Open(const WindowStyle& style) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void SetTitle(const std::string& utf8Title) = 0;
  virtual void Show(ShowCommand command) = 0;
  // Brings the window to the front and gives it the input focus.
  virtual void Raise() = 0;
  virtual WindowPlacement GetPlacement() const = 0;
  virtual FrameExtents GetFrameExtents() const = 0;
  // The desktop without panels and docks.
  virtual ScreenRect GetWorkArea() const = 0;
  virtual void GetDesktopSize(int32_t* width, int32_t* height) const = 0;
  // The window has the input focus.
  virtual bool IsActive() const = 0;
  // The client area's size as the window really has it, which is not always
  // the size asked for: a full-screen request that no window manager grants
  // leaves the window as it was. 0 x 0 while no window is open.
  virtual void GetClientSize(int32_t* width, int32_t* height) const = 0;
  // The pointer in client coordinates; true while it is over the window.
  virtual bool GetPointer(int32_t* x, int32_t* y) const = 0;
  // Puts the system's pointer over a client pixel (in full screen the
  // picture's pixel, through the bars), also once the window manager has
  // moved or sized a window that just changed its style.
  virtual void SetPointer(int32_t x, int32_t y) = 0;
  // Pointer input keeps coming while the pointer is outside the window.
  virtual void SetCapture(bool on) = 0;
  virtual bool HasCapture() const = 0;
  virtual void SetClipboardText(const std::string& utf8Text) = 0;
  virtual std::string GetClipboardText() const = 0;
  // Where frames for this window go; null without a screen.
  virtual Presenter* GetPresenter() = 0;
  // True while the window is on its way to a new size on screen: frames
  // wait (whoever shows them checks), and a WM_PAINT asks for the frame
  // once the window has its size.
  virtual bool FramesHeld() const { return false; }
  // Whether the desktop's screen saver and power saving may start while the
  // program runs.
  virtual void SetScreenSaverAllowed(bool allowed) = 0;
  const std::string& GetError() const { return mError; }

  // Sends WM_ENABLE; a disabled window is what a modal box leaves behind.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return mEnabled; }

  // True when the platform holds a request to quit or to close this window
  // that the next pump will hand on; it stays queued. For long work on the
  // main thread that wants to stop early. Main thread only.
  virtual bool IsQuitPending() { return false; }

  // Queues a message for the next pump and ends a wait. Any thread.
  void PostMessage(const Message& message);
  // Blocks until the next pump may have something to hand on: a platform
  // event, a posted message or a Wake call; at most the time given. Window
  // timers do not end it: their ticks wait for the next pump. A program with
  // nothing to do rests here instead of waking every step. Main thread only.
  void WaitForMessages(uint32_t timeoutMs);
  // Ends a wait in progress, or the next one at once. Any thread.
  void Wake();
  // WM_TIMER with wParam = id at the first pump after each interval.
  void SetTimer(uint32_t id, uint32_t intervalMs);
  void KillTimer(uint32_t id);
  // Hands every pending message to the procedure: posted ones first, then
  // the platform's events, then due timers. Consecutive pointer moves are
  // reduced to the last. Returns how many were handed on.
  int32_t PumpMessages();
  // Straight to the procedure.
  int64_t SendMessage(const Message& message);
  // The platform's reaction to a message the procedure does not handle.
  int64_t DefaultHandling(const Message& message);

 protected:
  // Appends the platform's pending events as messages.
  virtual void CollectEvents(std::vector<Message>* out) = 0;
  // Blocks on the platform's own events for at most the time (a WakeEvents
  // call ends it); false, at once, where the platform cannot block on them,
  // and the window then waits on its own for posted messages and wakes.
  virtual bool WaitForEvents(uint32_t /*timeoutMs*/) { return false; }
  // Ends a WaitForEvents in progress. Any thread.
  virtual void WakeEvents() {}
  Message MakeMessage(uint32_t id, uint64_t wParam, int64_t lParam) const;

  std::string mError;

 private:
  struct Timer {
    uint32_t mId = 0;
    uint32_t mIntervalMs = 0;
    uint32_t mLastTick = 0;
  };

  WindowProcedure* mProcedure = nullptr;
  bool mEnabled = true;
  std::mutex mPostedLock;
  std::vector<Message> mPosted;
  bool mWakePending = false;  // guarded by mPostedLock
  std::condition_variable mWakeSignal;
  std::vector<Timer> mTimers;
};

// Drops every pointer move that another pointer move follows at once.
void CoalescePointerMoves(std::vector<Message>* messages);

}  // namespace platform
