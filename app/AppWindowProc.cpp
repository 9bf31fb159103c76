// Window messages: those handled at once, the deferred queue and the timer.

#include <cstdio>

#include "app/AppBase.h"
#include "app/AppWindowParts.h"
#include "app/window/MainWindowLogic.h"
#include "app/widgets/WidgetManager.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "render/display/DDInterface.h"

namespace Orvo {

using namespace platform;

namespace {

// Handles window messages in two stages. HandleWindowMessage answers some kinds on arrival and
// puts the rest in mDeferredMessages; ProcessDeferredMessage later takes them out one at a time,
// records them for a demo and passes them to HandleDeferredMessage, which changes focus, screen
// mode and widgets. State that cannot wait, such as mActive and the modifier keys, is set on
// arrival, so a deferred handler sees the newest value and not the one its message brought. Timer
// messages also take the deferred way and poll the pointer.
constexpr uint32_t kFrameTimerId = 100;

// A kind missing here goes straight to default handling and is neither queued nor seen by the
// modifier tracking.
bool IsQueuedMessage(uint32_t id) {
  switch (id) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
    case WM_MANAGER_FULLSCREEN:
    case WM_ACTIVATEAPP: return true;
    default:
      // The middle button's double click too: it is a press like the others.
      return IsPointerMessage(id);
  }
}

bool IsOurWindow(WindowId window) { return window == kMainWindowId || window == kInvisibleWindowId; }

}  // namespace

int64_t AppWindowProcedure::HandleWindowMessage(const Message& message) { return mApp.HandleWindowMessage(message); }

int64_t OrvoAppBase::HandleWindowMessage(const Message& message) {
  // Anything but the step timer may start something: the loop leaves its rest.
  if (message.mMessage != WM_TIMER) mQuietUpdates = 0;
  // SDL's quit event, which only a quit signal sends here.
  if (message.mMessage == WM_CLOSE && message.mWindow == kInvisibleWindowId) mQuitSignalled = true;
  // Without a main window there is nobody to ask, and the result is 0.
  auto defaultHandling = [this, &message]() -> int64_t {
    if (message.mMessage == WM_INSTANCE_NOTIFY && message.mWindow == kMainWindowId) {
      HandleNotifyMessage(message.mWParam, message.mLParam);
      return 0;
    }
    return mMainWindow != nullptr ? mMainWindow->DefaultHandling(message) : 0;
  };
  // The screen saver's handler comes before the window test, so it also sees messages of windows
  // that are not ours.
  if (mScreenSaverMode) {
    int64_t result = 0;
    if (HandleScreenSaverMessage(message, &result)) return result;
  }
  if (!IsOurWindow(message.mWindow)) return defaultHandling();
  const bool mainWindow = message.mWindow == kMainWindowId;

  switch (message.mMessage) {
    case WM_DESTROY: {
      char text[64];
      // At most 16 characters of text, 10 digits, the line end and the terminator: 29 of the 64
      // bytes.
      std::snprintf(text, sizeof text, "DESTROYED HWND: %u\r\n", message.mWindow);
      DebugOutput(text);
      return defaultHandling();
    }
    case WM_ENABLE:
      mDisabled = message.mWParam == 0;
      return defaultHandling();
    case WM_PAINT:
      // Between start-up and a crash the paint is answered here, but it draws only from inside the
      // main loop.
      if (!mStartUpDone || mCrashed) return defaultHandling();
      if (mInMainLoop) PresentScreen(nullptr);
      return 0;
    case WM_QUERYOPEN:
      // Zero refuses to open the minimised window.
      if (!AllowRestore()) return 0;
      return defaultHandling();
    case WM_ENDSESSION:
      Shutdown();
      return defaultHandling();
    case WM_SETCURSOR:
      if (!mCrashed) RefreshCursor();
      // Nonzero ends the cursor handling, so the default does not put the window's own cursor
      // back.
      return 1;
    // Claims the background as erased, which keeps the system from filling it before the picture
    // is drawn.
    case WM_ERASEBKGND: return 1;
    case WM_NCLBUTTONDOWN: {
      // Dragging the caption runs a loop of its own: its time is not caught up.
      const int64_t result = defaultHandling();
      ResetElapsedTime();
      return result;
    }
    case WM_SYSCHAR:
      if (IsAltKeyHandled(static_cast<int32_t>(message.mWParam))) return 0;
      return defaultHandling();
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself: 0xF142 must still match SC_SCREENSAVE, 0xF140.
      switch (message.mWParam & 0xFFF0u) {
        case SC_MONITORPOWER:
          if (!(mAllowMonitorPowerOff && mLoadingCompleted)) return 0;
          break;
        case SC_SCREENSAVE:
          if (!(mLoadingCompleted && mPhysWindowed)) return 0;
          break;
        default: break;
      }
      return defaultHandling();
    case WM_ACTIVATEAPP:
      // Playback leaves mActive alone, so switching programs does not disturb the demo. The
      // message is still queued below.
      if (!mPlayingDemo && mainWindow) {
        mActive = message.mWParam != 0;
        // A full-screen window gets out of the way while another program runs.
        if (!mPhysWindowed && mIsWindows8OrLater && mMainWindow != nullptr)
          mMainWindow->Show(mActive ? SW_SHOWMAXIMIZED : SW_MINIMIZE);
      }
      break;
    default:
      if (!IsQueuedMessage(message.mMessage)) return defaultHandling();
      break;
  }

  // Before anything draws again: the picture is laid out for the size the
  // window has now, even while a demo plays back.
  if (message.mMessage == WM_SIZE && mainWindow && message.mWParam != SIZE_MINIMIZED && !mPhysWindowed)
    FitFullScreenToWindow();

  // While mInPopup is set nothing is queued or previewed; the message goes directly to default
  // handling.
  if (!mInPopup) {
    const uint32_t id = message.mMessage;
    const int32_t key = static_cast<int32_t>(message.mWParam & 0xFFFFu);
    KeyModifierState modifiers{mCtrlDown, mAltDown};
    // Tracked before the preview, so that PreviewKey gets modifiers that already count this
    // message.
    modifiers.Track(message);
    mCtrlDown = modifiers.mCtrlDown;
    mAltDown = modifiers.mAltDown;
    // A key taken by the preview is not queued, so it reaches neither the widgets nor a recording.
    if ((id == WM_KEYDOWN || id == WM_SYSKEYDOWN) && PreviewKey(key, mCtrlDown, mAltDown)) return 0;
    // Playback discards queued input, so the keys and clicks meant for the player itself must be
    // served here.
    if (mPlayingDemo) {
      if (id == WM_CHAR) HandleDemoPlayerKey(key);
      if (id == WM_KEYDOWN) HandleDebugKey(key);
      // The player's dialogs take the real pointer; the widgets get the demo's.
      if (IsPointerMessage(id)) HandleDemoDialogPointer(message);
    }
    mDeferredMessages.Queue(message);
    // Follows the window at once, whereas mMinimized changes when the queued message is handled.
    if (id == WM_SIZE) mMinimizedNow = message.mWParam == SIZE_MINIMIZED;
    if (id == WM_CLOSE) {
      // Returning 0 keeps the default handling from destroying the window; Shutdown runs once the
      // queued close is taken out.
      CloseRequested();
      return 0;
    }
    if (!PassesToDefaultHandling(message)) return 0;
  }
  return defaultHandling();
}

// Handles one message and tells whether more wait. With two queued, the first call returns true
// and the second false, unless handling them queued others.
bool OrvoAppBase::ProcessDeferredMessage() {
  Message message;
  if (!mDeferredMessages.Take(&message)) return false;
  // Recorded before it is handled, so that anything the handling records itself comes after its
  // cause.
  if (mRecordingDemo && !mShutdown) RecordDemoMessage(message);
  if (!mPlayingDemo) HandleDeferredMessage(message);
  // Outside the playback test above: a real close ends the program during a demo too.
  if (message.mMessage == WM_CLOSE && IsOurWindow(message.mWindow)) {
    mDemoClosed = true;
    Shutdown();
  }
  return !mDeferredMessages.IsEmpty();
}

void OrvoAppBase::HandleDeferredMessage(const Message& message) {
  const bool mainWindow = message.mWindow == kMainWindowId;
  switch (message.mMessage) {
    case WM_MOVE:
      if (mainWindow && mPhysWindowed && mMainWindow != nullptr) {
        const WindowPlacement placement = mMainWindow->GetPlacement();
        // A maximised or minimised window leaves the preferred position as it was.
        if (placement.mShowCmd == SW_SHOWNORMAL || placement.mShowCmd == SW_SHOW) {
          mPreferredX = placement.mNormalX;
          mPreferredY = placement.mNormalY;
        }
      }
      return;
    case WM_SIZE: {
      if (!mainWindow || mShutdown) return;
      const bool minimized = message.mWParam == SIZE_MINIMIZED;
      // Sizing sends many messages; sound and widgets react only when the minimised state changes.
      if (minimized != mMinimized) {
        mMinimized = minimized;
        if (mMuteOnFocusLoss) {
          if (minimized) Mute(true);
          else Unmute(true);
        }
        if (!minimized && mWidgetManager != nullptr) mWidgetManager->MarkAllDirty();
      }
      // Must follow the update of mMinimized, from which the focus is computed.
      OnActivate();
      if (message.mWParam == SIZE_MAXIMIZED) SwitchScreenModeTo(false);
      return;
    }
    case WM_MANAGER_FULLSCREEN: {
      if (!mainWindow || mShutdown) return;
      // The manager's own full screen is the player's switch, as a maximise
      // is; its end the switch back to the window.
      const bool windowed = message.mWParam == 0;
      SwitchScreenModeTo(windowed);
      // A mode the game refuses (a window the work area cannot hold) is
      // asked of the manager again: the window shows the game's mode.
      if (mPhysWindowed != windowed) ReapplyScreenMode();
      return;
    }
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
      if (mWidgetManager != nullptr) {
        mWidgetManager->SystemColorsChangedAll();
        mWidgetManager->MarkAllDirty();
      }
      return;
    case WM_ACTIVATEAPP:
      if (!mainWindow || mCrashed || mShutdown) return;
      // mActive was set on arrival. If the window loses and regains activation before either
      // message is handled, both find it true and no focus change is reported.
      OnActivate();
      if (mActive && !mWindowed && mWidgetManager != nullptr) mWidgetManager->MarkAllDirty();
      // Losing activation while an address is being opened counts as the browser having come to
      // the front.
      if (mUrlOpenPending && !mActive) UrlOpened(mPendingUrl);
      return;
    case WM_TIMER:
      HandleTimerMessage();
      return;
    default:
      break;
  }
  if (mWidgetManager == nullptr) return;
  // After a crash the pointer is ignored here, while keys still reach the dispatcher.
  if (IsPointerMessage(message.mMessage) && mCrashed) return;
  // The callback notes the pointer's entry with the same steps, in the same order, as
  // UpdateMouseInWindow(true).
  const InputDispatch dispatch = DispatchInputMessage(
      mWidgetManager.get(), message, mMouseInWindow, ScreenModeRefusals{mWindowedRefused, mFullScreenRefused},
      &mKeysHeldBack, [this] {
        if (mRecordingDemo) RecordMouseEnteredOrLeft(true);
        mMouseInWindow = true;
        SetMouseInWindow(true);
        RefreshCursor();
      });
  if (!dispatch.mHandled) return;
  // Takes the last timer message's time, not the clock, so it is only as fine as the timer.
  mLastInputTick = mLastTimerTick;
  if (dispatch.mSetCapture && mMainWindow != nullptr) mMainWindow->SetCapture(true);
  if (dispatch.mReleaseCapture && mMainWindow != nullptr) mMainWindow->SetCapture(false);
  if (dispatch.mToggleScreenMode) {
    SwitchScreenModeTo(!mWindowed);
    // The release of a key held for the switch may get lost during it; without this the key would
    // stay down.
    ClearKeyStates();
  }
}

void OrvoAppBase::HandleTimerMessage() {
  if (mCrashed || !mInMainLoop) return;
  const uint32_t now = TickMs();
  // A gap of more than half a second starts a new run of steady ticks, from which the wait below
  // is measured.
  if (now - mLastTimerTick > 500) mTimerRunStart = now;
  mLastTimerTick = now;

  if (mUrlOpenPending && now - mTimerRunStart > 5000) {
    // Unsigned arithmetic survives the wrap of the tick count: opened at 4294967290, a tick of
    // 8010 gives 8016.
    const uint32_t sinceOpen = now - mUrlOpenTick;
    // Away for over 8 seconds means opened, still active after 12 means failed. At 9 seconds and
    // active, neither applies and the wait goes on.
    if (sinceOpen > 8000 && !mActive) UrlOpened(mPendingUrl);
    else if (sinceOpen > 12000 && mActive) UrlOpenFailed(mPendingUrl);
  }

  if (mMainWindow == nullptr) return;
  // The desktop may blank itself only where the Windows rules let the
  // system's screen saver start: windowed, once loading is over.
  AppWindowParts& parts = GetWindowParts();
  const bool screenSaverAllowed = mLoadingCompleted && mPhysWindowed;
  // The first pass calls the window whatever the value; later ones only when it changes.
  if (!parts.mScreenSaverKnown || parts.mScreenSaverAllowed != screenSaverAllowed) {
    mMainWindow->SetScreenSaverAllowed(screenSaverAllowed);
    parts.mScreenSaverAllowed = screenSaverAllowed;
    parts.mScreenSaverKnown = true;
  }

  int32_t x = 0, y = 0;
  const bool overWindow = mMainWindow->GetPointer(&x, &y);
  // The window gives the pointer in the picture's pixels, bars mapped
  // outside it.
  const int32_t width = mDisplay != nullptr ? mDisplay->GetDrawWidth() : mWidth;
  const int32_t height = mDisplay != nullptr ? mDisplay->GetDrawHeight() : mHeight;
  UpdateMouseInWindow(overWindow && x >= 0 && y >= 0 && x < width && y < height);
}

bool OrvoAppBase::PointerOverPicture(int32_t x, int32_t y) const {
  // The far edges are outside: with mWidth 800, x 799 is over the picture and 800 is not.
  return mMouseInWindow && x >= 0 && y >= 0 && x < mWidth && y < mHeight;
}

void OrvoAppBase::UpdateMouseInWindow(bool inside) {
  // The timer calls this on each tick, so an unchanged state must not record or notify again.
  if (inside == mMouseInWindow) return;
  if (mRecordingDemo && !mShutdown) RecordMouseEnteredOrLeft(inside);
  if (!inside && mWidgetManager != nullptr) mWidgetManager->MouseExit();
  mMouseInWindow = inside;
  SetMouseInWindow(inside);
  RefreshCursor();
}

// Size and activation messages both end here; comparing with mHasFocus makes repeated calls
// harmless.
void OrvoAppBase::OnActivate() {
  const bool focus = ComputeHasFocus(mActive, mMinimized);
  if (focus == mHasFocus) return;
  mHasFocus = focus;
  if (focus) {
    if (mMuteOnFocusLoss) Unmute(true);
    if (mWidgetManager != nullptr) mWidgetManager->GotFocus();
    GotFocus();
  } else {
    if (mMuteOnFocusLoss) Mute(true);
    if (mWidgetManager != nullptr) mWidgetManager->LostFocus();
    LostFocus();
    // A drag may never see its button release once focus is gone, so both the window and the
    // widgets let go of the pointer.
    if (mMainWindow != nullptr) mMainWindow->SetCapture(false);
    if (mWidgetManager != nullptr) mWidgetManager->DropMouseCapture();
  }
}

void OrvoAppBase::ClearKeyStates() {
  KeyModifierState modifiers{mCtrlDown, mAltDown};
  // The qualifier is needed: the member of the same name hides the free function. It works on a
  // copy, written back below.
  Orvo::ClearKeyStates(mWidgetManager.get(), &modifiers);
  mCtrlDown = modifiers.mCtrlDown;
  mAltDown = modifiers.mAltDown;
}

}  // namespace Orvo
