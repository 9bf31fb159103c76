/*
 * Turns sizes, display results and window messages into decisions that the caller carries out.
 * Refusals recorded by ReactToDisplayResult steer ChooseScreenMode and decide in
 * DispatchInputMessage whether Alt+Enter may toggle the mode. Pointer messages reach the
 * WidgetManager in a fixed order: position, entered callback, then button. What must last between
 * calls, such as refusals, held-back keys and modifiers, lives in structs the caller passes in or
 * owns.
 */
#include "app/window/MainWindowLogic.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include "app/widgets/WidgetManager.h"

namespace Orvo {

using namespace platform;

bool IsDesktopWiderThan4By3(int32_t desktopWidth, int32_t desktopHeight) {
  // An unknown desktop size counts as not wide.
  if (desktopWidth <= 0 || desktopHeight <= 0) return false;
  const int32_t divisor = std::gcd(desktopWidth, desktopHeight);
  const int64_t n = desktopWidth / divisor;
  const int64_t d = desktopHeight / divisor;
  // Compares the reduced ratio with 4:3 in whole numbers. 1920 x 1080 reduces to 16:9, and 4 * 9 /
  // 3 = 12 is below 16, so it is wide. 1024 x 768 reduces to 4:3, both tests become 4 < 4, and it
  // is not.
  return 4 * d / 3 < n || 4 < 3 * n / d;
}

IntRect CenteredScreenRect(int32_t width, int32_t height, int32_t displayWidth, int32_t displayHeight) {
  // A 1024 wide picture in a 1280 wide screen starts at x 128, which Resize reads back as its side
  // margin.
  return IntRect((width - displayWidth) / 2, (height - displayHeight) / 2, displayWidth, displayHeight);
}

IntPoint PlaceMainWindow(int32_t outerWidth, int32_t outerHeight, const IntRect& workArea, int32_t preferredX,
                         int32_t preferredY) {
  const int32_t workRight = workArea.mX + workArea.mWidth;
  const int32_t workBottom = workArea.mY + workArea.mHeight;
  IntPoint p;
  if (preferredX != -1) {
    p.mX = std::max(preferredX, workArea.mX + 4);
    p.mY = std::max(preferredY, workArea.mY + 4);
    // Keeps 4 pixels to the far edges. In a work area 1280 wide at x 0, a window 1030 wide asked
    // for at 400 would end at 1430, so it moves to 1276 - 1030 = 246. This runs after the
    // near-edge limit and wins when both apply.
    if (p.mX + outerWidth >= workRight - 4) p.mX = workRight - 4 - outerWidth;
    if (p.mY + outerHeight >= workBottom - 4) p.mY = workBottom - 4 - outerHeight;
    return p;
  }
  p.mX = workArea.mX + (workArea.mWidth - outerWidth) / 2;
  // Rounds toward zero: 1024 of work height and an 800 high window leave 224, and 224 * 0.382 =
  // 85.568 gives 85.
  p.mY = workArea.mY + static_cast<int32_t>(std::trunc((workArea.mHeight - outerHeight) * 0.382));
  return p;
}

ScreenModeChoice ChooseScreenMode(bool windowed, const ScreenModeRefusals& refusals, int32_t desktopWidth,
                                  int32_t desktopHeight) {
  ScreenModeChoice choice;
  if (refusals.mWindowedRefused) windowed = false;
  // Tested last, so windowed mode wins if both modes were refused.
  if (refusals.mFullScreenRefused) windowed = true;
  choice.mWindowed = windowed;
  // Full screen draws the same picture as the window does: the presenter
  // scales it to the desktop with bars, and the window maps the pointer back
  // through the same letterbox. Drawing at the desktop's size instead would
  // leave the screens, laid out for 1024 x 768, in its top-left corner.
  choice.mHeight = 768;
  choice.mWidth = IsDesktopWiderThan4By3(desktopWidth, desktopHeight) ? 1280 : 1024;
  return choice;
}

bool WorkAreaRefusesWindow(int32_t workClientWidth, int32_t workClientHeight, int32_t windowWidth,
                           int32_t windowHeight) {
  return workClientWidth <= windowWidth || workClientHeight <= windowHeight;
}

DisplayReaction ReactToDisplayResult(int32_t result, bool windowed, bool accelerated3D, ScreenModeRefusals* refusals) {
  if (windowed && result == RESULT_INVALID_COLORDEPTH) {
    // Full screen has already failed, so there is no other mode to try.
    if (refusals->mFullScreenRefused) return DisplayReaction::ExitColorDepth;
    refusals->mWindowedRefused = true;
    return DisplayReaction::SwitchToFullScreen;
  }
  if (!windowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
    refusals->mFullScreenRefused = true;
    return DisplayReaction::SwitchToWindowedThenSuccess;
  }
  if (result == RESULT_3D_FAIL) return DisplayReaction::Leave3D;
  if (result == RESULT_OK) return DisplayReaction::Success;
  // Any other failure first gives up 3D if it was on; without 3D it ends the program.
  return accelerated3D ? DisplayReaction::Leave3D : DisplayReaction::ExitDisplayFailed;
}

Accel3DReaction ReactTo3DSwitchResult(bool switchingOn, int32_t result) {
  if (result == RESULT_OK) return Accel3DReaction::Done;
  // A failed switch on can fall back to running without 3D; a failed switch off has no such
  // fallback.
  return switchingOn ? Accel3DReaction::ShowErrorAndSwitchOff : Accel3DReaction::ExitDisplayFailed;
}

void KeyModifierState::Track(const Message& message) {
  const bool down = message.mMessage == WM_KEYDOWN || message.mMessage == WM_SYSKEYDOWN;
  const bool up = message.mMessage == WM_KEYUP || message.mMessage == WM_SYSKEYUP;
  // Other messages must not get past this point, since down would be false and a held key would be
  // cleared.
  if (!down && !up) return;
  if (message.mWParam == VK_CONTROL) mCtrlDown = down;
  if (message.mWParam == VK_MENU) mAltDown = down;
}

bool PassesToDefaultHandling(const Message& message) {
  if (message.mMessage == WM_SYSKEYDOWN) return message.mWParam == VK_F4;
  // Default handling of WM_CLOSE would destroy the window at once, so the message stops here.
  return message.mMessage != WM_CLOSE;
}

bool DefaultHandlingCloses(const Message& message) {
  return message.mMessage == WM_SYSKEYDOWN && message.mWParam == VK_F4;
}

InputDispatch DispatchInputMessage(WidgetManager* manager, const Message& message, bool mouseInWindow,
                                   const ScreenModeRefusals& refusals, HeldBackKeys* heldBack,
                                   const std::function<void()>& onMouseEntered) {
  InputDispatch out;
  const int32_t key = static_cast<int32_t>(message.mWParam & 0xFFFFu);
  switch (message.mMessage) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      out.mHandled = true;
      if (message.mMessage == WM_SYSKEYDOWN && key == VK_RETURN) {
        // After a refusal the toggle is not requested, but the keys are held back all the same.
        out.mToggleScreenMode = !refusals.mWindowedRefused && !refusals.mFullScreenRefused;
        heldBack->mReturn = true;
        heldBack->mAlt = true;
      } else {
        // Bit 30 is set when the key was already down. Auto-repeat of an Alt still held after
        // Alt+Enter must not count as a fresh press, or its release would reach the widgets.
        const bool repeat = (message.mLParam & (int64_t{1} << 30)) != 0;
        if (key == VK_RETURN) heldBack->mReturn = false;
        if (key == VK_MENU && !repeat) heldBack->mAlt = false;
        manager->KeyDown(key);
      }
      return out;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      out.mHandled = true;
      // The releases of Alt+Enter's keys, in either order: the dialogs act on
      // Enter when it is released, the loading screen on any key's release.
      if (key == VK_RETURN && heldBack->mReturn) {
        heldBack->mReturn = false;
        return out;
      }
      if (key == VK_MENU && heldBack->mAlt) {
        heldBack->mAlt = false;
        return out;
      }
      manager->KeyUp(key);
      return out;
    case WM_CHAR:
      out.mHandled = true;
      manager->KeyChar(static_cast<wchar_t>(key));
      return out;
    case WM_MOUSEWHEEL:
      out.mHandled = true;
      // Whole notches only: a delta smaller than one notch becomes 0 steps.
      manager->MouseWheel(GetWheelDelta(message.mWParam) / kWheelDelta);
      return out;
    default:
      break;
  }
  if (!IsPointerMessage(message.mMessage)) return out;
  out.mHandled = true;
  const int32_t x = GetXLParam(message.mLParam);
  const int32_t y = GetYLParam(message.mLParam);
  // Given before any button, so hover and last position are current when the press or release
  // arrives.
  manager->MousePosition(x, y);
  out.mMouseEntered = !mouseInWindow;
  if (out.mMouseEntered && onMouseEntered) onMouseEntered();
  int32_t downCount = 0;
  int32_t upCount = 0;
  uint32_t upBit = 0;
  switch (message.mMessage) {
    case WM_LBUTTONDOWN: downCount = 1; break;
    case WM_LBUTTONDBLCLK: downCount = 2; break;
    case WM_RBUTTONDOWN: downCount = -1; break;
    case WM_RBUTTONDBLCLK: downCount = -2; break;
    // The middle button has one code, so its double click arrives as a plain press.
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: downCount = 3; break;
    case WM_LBUTTONUP: upCount = 1; upBit = 1; break;
    case WM_RBUTTONUP: upCount = -1; upBit = 2; break;
    case WM_MBUTTONUP: upCount = 3; upBit = 4; break;
    default: break;
  }
  if (downCount != 0) {
    out.mSetCapture = true;
    manager->MouseDown(x, y, downCount);
  } else if (upCount != 0) {
    // Worked out before MouseUp changes mDownButtons. With left and right held (3), releasing left
    // leaves 3 & ~1 = 2 and the capture stays; releasing right then leaves 0 and it ends.
    out.mReleaseCapture = (manager->mDownButtons & ~upBit) == 0;
    manager->MouseUp(x, y, upCount);
  }
  return out;
}

void ClearKeyStates(WidgetManager* manager, KeyModifierState* modifiers) {
  // Wipes the table directly, so widgets get no KeyUp, unlike in WidgetManager::LostFocus.
  if (manager != nullptr) manager->mKeyDown.fill(0);
  if (modifiers != nullptr) modifiers->Clear();
}

}  // namespace Orvo
