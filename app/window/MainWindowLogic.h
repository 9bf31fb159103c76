#pragma once
// The decisions of the main window that need no window: screen sizes and
// modes, window placement, what to do with a display start's result, key
// modifier tracking and the handling of input messages for the widget tree.
// The application object calls these and carries out what they decide.
#include <cstdint>
#include <functional>
#include "app/window/HeldBackKeys.h"
#include "platform/window/Messages.h"
#include "render/display/DDInterface.h"
#include "render/image/Rect.h"

namespace Orvo {

class WidgetManager;

// True when the desktop is wider than 4:3.
bool IsDesktopWiderThan4By3(int32_t desktopWidth, int32_t desktopHeight);

// The display's picture centred in the logical screen.
IntRect CenteredScreenRect(int32_t width, int32_t height, int32_t displayWidth, int32_t displayHeight);

// Top-left corner of the main window in windowed mode. A preferred x of -1
// means none: the window is centred horizontally and put at 38.2 % of the
// free height.
IntPoint PlaceMainWindow(int32_t outerWidth, int32_t outerHeight, const IntRect& workArea, int32_t preferredX,
                         int32_t preferredY);

struct ScreenModeRefusals {
  bool mWindowedRefused = false;
  bool mFullScreenRefused = false;
};

struct ScreenModeChoice {
  bool mWindowed = true;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};

// The mode a switch really goes to, with the logical screen size: 1024 x 768,
// or 1280 x 768 on a desktop wider than 4:3, in either mode.
ScreenModeChoice ChooseScreenMode(bool windowed, const ScreenModeRefusals& refusals, int32_t desktopWidth,
                                  int32_t desktopHeight);

// The work area's client size (less the window manager's frame) takes no
// window of that client size: one at most as large is too small for the
// window with its frame. For a 1024 x 768 window: a work area at most 1024
// wide or 768 high.
bool WorkAreaRefusesWindow(int32_t workClientWidth, int32_t workClientHeight, int32_t windowWidth,
                           int32_t windowHeight);

enum class DisplayReaction {
  Success,
  // Windowed failed: windowedRefused is now set; switch to full screen and stop.
  SwitchToFullScreen,
  // Full screen failed: fullScreenRefused is now set; switch to windowed, then
  // carry on as for success.
  SwitchToWindowedThenSuccess,
  // "PLEASE_SET_COLOR_DEPTH" and exit code 1.
  ExitColorDepth,
  // Leave the 3D path (Set3DAcceleration(false, true)) and stop.
  Leave3D,
  // "FAILED_INIT_DIRECTDRAW" with the result's name and exit code 1.
  ExitDisplayFailed,
};

// What the main window's creation does with the display start's result;
// updates the refusals.
DisplayReaction ReactToDisplayResult(int32_t result, bool windowed, bool accelerated3D, ScreenModeRefusals* refusals);

enum class Accel3DReaction {
  Done,
  // Switching on failed: show "aResult != DDInterface::RESULT_OK", switch off.
  ShowErrorAndSwitchOff,
  // Switching off failed: the FAILED_INIT_DIRECTDRAW message and exit code 1.
  ExitDisplayFailed,
};

Accel3DReaction ReactTo3DSwitchResult(bool switchingOn, int32_t result);

// The window has the focus when active and not minimised.
inline bool ComputeHasFocus(bool active, bool minimized) { return active && !minimized; }

// Ctrl and Alt as seen through key messages.
struct KeyModifierState {
  bool mCtrlDown = false;
  bool mAltDown = false;

  void Track(const platform::Message& message);
  void Clear() {
    mCtrlDown = false;
    mAltDown = false;
  }
};

// What the window procedure returns for a message it queued: false when it
// answers 0 itself, true when the message goes on to default handling.
// Alt with any key but F4 stops there, so only Alt+F4 reaches it.
bool PassesToDefaultHandling(const platform::Message& message);

// Whether default handling of a message closes the window (Alt+F4).
bool DefaultHandlingCloses(const platform::Message& message);

struct InputDispatch {
  bool mHandled = false;         // an input message: the last input tick moves
  bool mToggleScreenMode = false;  // Alt+Enter, then ClearKeyStates
  bool mMouseEntered = false;    // the first pointer message after leaving
  bool mSetCapture = false;
  bool mReleaseCapture = false;
};

// Hands one queued input message to the widget manager; *heldBack is kept by
// the caller from one message to the next. Alt+Enter asks for a
// mode toggle instead unless either mode was refused. It is a switch, not a
// key for the screens: they get neither its Return's press nor its release,
// nor the release of the Alt held for it (a screen that moves on at any key's
// release would take it). A fresh press of either key reaches them again.
// The first pointer message after the pointer left calls onMouseEntered once
// the position is given and before any button.
InputDispatch DispatchInputMessage(WidgetManager* manager, const platform::Message& message, bool mouseInWindow,
                                   const ScreenModeRefusals& refusals, HeldBackKeys* heldBack,
                                   const std::function<void()>& onMouseEntered = {});

// Clears the manager's key table and the modifier state.
void ClearKeyStates(WidgetManager* manager, KeyModifierState* modifiers);

}  // namespace Orvo
