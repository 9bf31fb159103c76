/*
 * Chooses how the mouse pointer looks: a system shape sent to the cursor device, or an image
 * handed to the display. The setters for the kind and for custom cursors refresh at once;
 * SetCursorImage only stores the pointer, so a change shows at the next RefreshCursor. Without a
 * display, a refresh changes nothing.
 */
#include "app/AppCursors.h"

#include "render/display/DDInterface.h"

namespace Orvo {

using platform::CursorShape;

CursorShape CursorShapeOfKind(CursorKind kind) {
  static constexpr CursorShape kShapes[14] = {
      CursorShape::kArrow,    CursorShape::kPointingHand, CursorShape::kMagnifier, CursorShape::kOpenHand,
      CursorShape::kIBeam,    CursorShape::kNo,           CursorShape::kSizeAll,   CursorShape::kSizeNESW,
      CursorShape::kSizeNS,   CursorShape::kSizeNWSE,     CursorShape::kSizeWE,    CursorShape::kWait,
      CursorShape::kNone,     CursorShape::kNone};
  return kind >= 0 && kind < 14 ? kShapes[kind] : CursorShape::kArrow;
}

void AppCursors::SetCursorKind(CursorKind kind) {
  mCursorKind = kind;
  RefreshCursor();
}

void AppCursors::SetCustomCursors(bool on) {
  mCustomCursors = on;
  RefreshCursor();
}

void AppCursors::SetCursorImage(CursorKind kind, Image* image) {
  if (kind >= 0 && kind < 14) mCursorImages[static_cast<size_t>(kind)] = image;
}

void AppCursors::Show(CursorShape shape) {
  if (mCursorDevice != nullptr) mCursorDevice->Show(shape);
}

void AppCursors::RefreshCursor() {
  if (mCursorDisplay == nullptr) return;
  if (mCrashed || !mMouseInWindow) {
    // A crash or a pointer outside the window outranks both images and the override.
    Show(CursorShape::kArrow);
  } else if (mCursorKind >= 0 && mCursorKind < 14 && mCursorImages[static_cast<size_t>(mCursorKind)] != nullptr &&
             (mPlayingBack || mCustomCursors || mCursorKind == 13)) {
    if (mCursorDisplay->SetCursorImage(mCursorImages[static_cast<size_t>(mCursorKind)])) mForceDraw = true;
    // Playback draws the recorded pointer as the image, so the real one stays visible beside it.
    if (mPlayingBack) Show(mPointerInClient ? CursorShape::kNo : CursorShape::kArrow);
    else Show(CursorShape::kNone);
    mSystemCursorShown = false;
    return;
  } else {
    Show(mOverride != CursorShape::kNone ? mOverride : CursorShapeOfKind(mCursorKind));
  }
  // Reached only with a system shape: the image must go, or two pointers would show.
  if (mCursorDisplay->SetCursorImage(nullptr)) mForceDraw = true;
  mSystemCursorShown = true;
}

}  // namespace Orvo
