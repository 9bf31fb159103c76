/*
 * Stands in for a real window by keeping state in plain fields: opening and show commands change
 * them, and the size and placement queries work their answers out from them.
 */
#include "platform/window/WindowHeadless.h"

namespace platform {

bool WindowHeadless::Open(const WindowStyle& style) {
  mStyle = style;
  mOpen = true;
  ++mOpenCount;
  // Visibility is only ever switched on here: opening again with an invisible style leaves a shown
  // window shown.
  if (style.mVisible) mVisible = true;
  return true;
}

void WindowHeadless::Show(ShowCommand command) {
  mShowCommands.push_back(command);
  switch (command) {
    case SW_HIDE: mVisible = false; break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      mVisible = true;
      mMinimized = true;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWMAXIMIZED:
      mVisible = true;
      mMinimized = false;
      break;
    default: mVisible = true; break;
  }
}

void WindowHeadless::GetClientSize(int32_t* width, int32_t* height) const {
  *width = 0;
  *height = 0;
  if (!mOpen) return;
  if (mStyle.mFullScreen && !mRefusesFullScreenSize) {
    *width = mDesktopWidth;
    *height = mDesktopHeight;
    return;
  }
  // Refused, the window keeps the client size it was made with.
  *width = mStyle.mClientWidth;
  *height = mStyle.mClientHeight;
}

WindowPlacement WindowHeadless::GetPlacement() const {
  WindowPlacement p;
  // Hidden wins over minimised, and a maximised window reports SW_SHOWNORMAL.
  p.mShowCmd = !mVisible ? SW_HIDE : mMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
  // From client corner to frame corner: client x 100 with a left border of 4 gives 96.
  p.mNormalX = mStyle.mClientX - mExtents.mLeft;
  p.mNormalY = mStyle.mClientY - mExtents.mTop;
  return p;
}

}  // namespace platform
